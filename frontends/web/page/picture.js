// The start's picture: the screen the player lands on, shown and tappable
// before the module is ready. A new player's (the language choice) is drawn
// when the site is built (tools/web/picture.mjs) and written into index.html;
// a returning player's (the menu, gold and all) is the last one the page
// drew, kept in localStorage. It is a copy of what render.js draws, with its
// paths under data-picture rather than data-path: nothing but this module
// treats it as the game.
//
// While it is up, the player's taps, keys and Backs on it are kept in order.
// The module, once started, draws its own picture under it; when that shows
// the same scene the copy goes and what was kept is played to the game (a
// tap by the path it was made on, so it reaches that button or, when the
// game no longer shows it, nothing). When the module settles on another
// scene (a copy of a screen the game does not start on), the copy goes and
// what was kept is dropped: it was aimed at a screen the game never showed.
//
// A kept picture is read as untrusted markup: it is shown only when it holds
// nothing but the elements, attributes, classes and style properties that
// render.js writes.

const KEPT = 'trivia-picture';  // in localStorage: { build, scene, html }
const MOST = 64 * 1024;  // characters of a kept picture; more is no picture of ours

const GUARDS = 3;
const guardDepth = () => (history.state && history.state.trivia === 'guard' ? history.state.depth : 0);
// The page keeps GUARDS history entries of its own above the one it was
// opened on, so that a Back lands on one of them, never off the game
// (input.js says more).
export function guardHistory() {
  for (let depth = guardDepth() + 1; depth <= GUARDS; ++depth) history.pushState({ trivia: 'guard', depth }, '');
}

// The stage's fit, where the style sheet cannot do it (style.css says how).
const fitByStyle = typeof CSS !== 'undefined' && CSS.supports('zoom', 'calc(100vw / 1080px)');
export function fitStage() {
  if (fitByStyle) return;
  const frame = document.getElementById('game');
  const w = frame.clientWidth, h = frame.clientHeight;
  const k = Math.min(w / 1080, h / 1920);
  for (const el of [document.getElementById('stage'), document.getElementById('advert')]) {
    el.style.zoom = String(k);
    el.style.left = `${(w - 1080 * k) / 2 / k}px`;
    el.style.top = `${(h - 1920 * k) / 2 / k}px`;
  }
}

// The build this page is (its module's name by content): a picture kept by
// another build may show scenes that have changed since.
const buildOf = () => {
  const link = document.querySelector('link[rel="trivia-module"]');
  return link ? link.getAttribute('href') : '';
};

// A copy of the stage's drawn objects (render.js's elements), paths renamed.
export function copyOf(stage) {
  const box = stage.ownerDocument.createElement('div');
  for (const el of stage.children) if (el.classList.contains('node')) box.appendChild(el.cloneNode(true));
  for (const el of box.querySelectorAll('[data-path]')) {
    el.setAttribute('data-picture', el.getAttribute('data-path'));
    el.removeAttribute('data-path');
  }
  for (const el of box.querySelectorAll('.pressed')) el.classList.remove('pressed');
  return box.innerHTML;
}

// Markup read from the store is shown only when it is exactly what copyOf
// writes: <span> and <button> elements with render.js's attributes, classes
// and style properties, and text. It is checked as text by one expression
// (so a start shows it at once): a class or style holds no entity (a way to
// spell what the check would not see), and a style's values are numbers,
// words, colours and the moves render.js writes, calling nothing else.
const CLASS = '(?:node|img|txt|line|sr-only|disabled|left|centre|right|asset-[a-z0-9_-]+)';
const PROPERTY = '(?:left|top|width|height|transform|opacity|will-change|background-color|color|font-weight|font-size)';
const VALUE = '(?:[\\w\\s.,%#-]|\\)|(?<![\\w-])(?:rgba?|translate|scale)\\()*';
const DECLARATION = `${PROPERTY}\\s*:${VALUE}`;  // ended by ";" or the attribute's end: one way to read a style
const ATTRIBUTE = `(?:class="\\s*(?:${CLASS}(?:\\s+${CLASS})*\\s*)?"|style="\\s*(?:${DECLARATION};\\s*)*(?:${DECLARATION})?"|` +
  'type="button"|role="heading"|(?:data-picture|aria-label|aria-disabled|aria-hidden|aria-level)="[^"]*")';
const OURS = new RegExp(`^(?:[^<]|</(?:span|button)\\s*>|<(?:span|button)(?:\\s+${ATTRIBUTE})*\\s*>)*$`);
const ours = (markup) => OURS.test(markup);

// The picture kept by this build, or null.
function keptPicture() {
  try {
    const text = localStorage.getItem(KEPT);
    if (!text || text.length > MOST) return null;
    const kept = JSON.parse(text);
    if (!kept || kept.build !== buildOf() || !Number.isInteger(kept.scene) || typeof kept.html !== 'string') return null;
    return kept;
  } catch {
    return null;  // storage blocked, or not JSON
  }
}

// Keeps the stage's picture of `scene` for the next start (null where the
// browser refuses: the next start then shows the built one).
export function keepPicture(stage, scene) {
  try {
    localStorage.setItem(KEPT, JSON.stringify({ build: buildOf(), scene, html: copyOf(stage) }));
  } catch {
    // storage blocked or full: the next start waits for the module
  }
}

// Runs as the page's first script, at the end of its body: shows the kept
// picture (else the built one, if the page has one), fits the stage where the
// style sheet cannot, and keeps what the player does on it. Returns the
// picture's handle, or null.
export function showPicture() {
  const box = document.getElementById('picture');
  if (!box) return null;
  // Fitted while the picture is still hidden: a layout of nearly nothing.
  fitStage();
  addEventListener('resize', fitStage);
  const kept = keptPicture();
  if (kept && ours(kept.html) && /<button[\s>]/.test(kept.html)) {
    box.innerHTML = kept.html;
    box.dataset.scene = String(kept.scene);
  }
  const scene = Number(box.dataset.scene);
  if (!box.querySelector('button') || !Number.isInteger(scene)) {
    box.remove();
    removeEventListener('resize', fitStage);
    return null;
  }
  box.hidden = false;
  document.getElementById('loading').hidden = true;

  const actions = [];  // { tap: path } | { key } | { back: true }, in order
  let pressed = null;
  const pathAt = (el) => {
    const b = el && el.closest && el.closest('button');
    return b && box.contains(b) ? b.getAttribute('data-picture') : null;
  };
  const press = (b) => {
    if (pressed) pressed.classList.remove('pressed');
    pressed = b;
    if (b) b.classList.add('pressed');
  };
  // Taps: a press released on the button it went down on (by mouse or
  // finger), or a click with no pointer (Enter, Space, a screen reader).
  let down = null;
  const on = (type, fn, options) => box.addEventListener(type, (event) => {
    event.stopPropagation();  // the page's own input (input.js) sees nothing of the picture
    fn(event);
  }, options);
  on('pointerdown', (event) => {
    guardHistory();
    down = event.isPrimary && event.button === 0 ? pathAt(event.target) : null;
    press(down ? event.target.closest('button') : null);
  });
  on('pointercancel', () => {
    down = null;
    press(null);
  });
  on('pointerup', (event) => {
    const at = pathAt(document.elementFromPoint(event.clientX, event.clientY));
    if (down && at === down) actions.push({ tap: down });
    down = null;
    press(null);
  });
  on('touchstart', (event) => event.cancelable && event.preventDefault(), { passive: false });
  on('touchend', (event) => event.cancelable && event.preventDefault(), { passive: false });
  on('click', (event) => {
    const path = pathAt(event.target);
    if (event.detail === 0 && path) actions.push({ tap: path });
  });
  const onKey = (event) => {
    guardHistory();
    if (event.key === 'Escape') event.preventDefault();
    if (event.ctrlKey || event.altKey || event.metaKey || event.repeat || !event.key) return;
    actions.push({ key: event.key });
    event.stopImmediatePropagation();
  };
  const onBack = (event) => {
    guardHistory();
    actions.push({ back: true });
    event.stopImmediatePropagation();
  };
  // The history's guards go in at the player's first press or key (a browser
  // skips entries a page adds before that when it goes back).
  addEventListener('keydown', onKey);
  addEventListener('popstate', onBack);
  performance.mark('trivia-picture');

  return {
    scene,
    // Called with each scene the module draws during the start (`settled`:
    // a frame of game time has run). Ends the picture once the game shows
    // its scene, or settles on another; returns what to play to the game
    // then (in order), and null while the picture stays up.
    drawn(shown, settled) {
      if (!box.isConnected || (shown !== scene && !settled)) return null;
      const focused = pathAt(document.activeElement);
      removeEventListener('keydown', onKey);
      removeEventListener('popstate', onBack);
      removeEventListener('resize', fitStage);
      box.remove();
      return { inputs: shown === scene ? actions.splice(0) : [], focused: shown === scene ? focused : null };
    },
    // The game will not start here (it failed, or plays in another tab): the
    // picture goes, and what was done on it with it.
    drop() {
      if (!box.isConnected) return;
      this.drawn(NaN, true);
      document.getElementById('loading').hidden = false;
    },
  };
}
