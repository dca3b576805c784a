// The page's start and its frame: loads the module, starts the game, draws
// its first picture, then runs game time in frames of 1/60 s as real time
// passes (at most 1/3 s at once, as the window clamps a stall), and draws
// what changed after each step. Hidden, the page runs no game time and the
// music pauses; shown again, both go on where they stopped.
//
// Options in the address, for replaying a game: see address.js.

import { openTrivia, WasiExit } from './trivia.js';
import { openProgress } from './storage.js';
import { oneTab } from './tabs.js';
import { addressOptions } from './address.js';
import { Renderer, NoticeBand } from './render.js';
import { AdvertView } from './advert.js';
import { attachInput } from './input.js';
import { Sound } from './sound.js';
import { Guide, LiveRegion } from './a11y.js';
import { registerWorker, renewModule } from './offline.js';

const FRAME = 1 / 60;
const MAX_STEP = 1 / 3;

const $ = (id) => document.getElementById(id);

function fail(message) {
  const box = $('failure');
  box.textContent = message;
  box.hidden = false;
  console.error(message);
}

// The stage is zoomed rather than scaled, so the browser lays it out at the
// screen's own size: the pieces of a stretched image meet on whole pixels.
function fitStage(stage) {
  const frame = $('game');
  const w = frame.clientWidth, h = frame.clientHeight;
  const k = Math.min(w / 1080, h / 1920);
  for (const el of [stage, $('advert')]) {
    el.style.zoom = String(k);
    el.style.left = `${(w - 1080 * k) / 2 / k}px`;
    el.style.top = `${(h - 1920 * k) / 2 / k}px`;
  }
}

async function start() {
  const { seed, adsFill } = addressOptions(location.search);
  // The saved progress loads (and the one-tab rule asks for its lock) while the module compiles.
  let game = null;
  const progress = openProgress({ onError: (line) => (game ? game.log(line) : console.warn(line)) });
  const tab = oneTab(progress);
  const stage = $('stage');
  // The stage is fitted to the window at the page's first frame, or just
  // before the first draw if that comes first, not here: reading the
  // window's size lays the page out, and here that would hold up the rest of
  // the start (the module's own work on this thread) for a layout that the
  // first frame does anyway.
  let fitted = false;
  const fit = () => {
    fitStage(stage);
    fitted = true;
  };
  addEventListener('resize', () => fitted && fitStage(stage));
  requestAnimationFrame(() => fitted || fit());

  const reduced = matchMedia('(prefers-reduced-motion: reduce)');
  const renderer = new Renderer(stage, { reducedMotion: () => reduced.matches });
  const live = new LiveRegion($('live'));
  const guide = new Guide(renderer, live);
  const notice = new NoticeBand(stage);
  const sound = new Sound({ onError: (line) => console.warn(line) });

  // Both faces, asked for by the page's head, load while the module compiles:
  // the first draw fits its texts by measuring them, which a face still on
  // its way would get wrong. A face that fails or hangs holds the game up for
  // 3 s at most (the texts then show in the fallback face, as CSS would).
  const faces = Promise.race([
    Promise.all(['16px "Trivia Sans"', 'bold 16px "Trivia Sans"'].map((f) => document.fonts.load(f))).catch(() => {}),
    new Promise((done) => setTimeout(done, 3000)),
  ]);

  // Compiled by the page's first script while this one loaded. The marks
  // time the start's steps (bench/web/start.mjs).
  performance.mark('trivia-script');
  const compiled = await window.triviaModule;
  performance.mark('trivia-compiled');
  game = await openTrivia(compiled, { store: progress.store });
  performance.mark('trivia-instantiated');
  await tab.play(game);
  performance.mark('trivia-progress');
  progress.attach(game);
  const started = game.start({ seed, adsFill });
  if (!started.ok) throw new Error(started.message);
  performance.mark('trivia-started');
  await faces;

  let dead = false;
  const advert = new AdvertView($('advert'), {
    tap: (x, y) => {
      game.tap(x, y);
      draw();
    },
  });
  let beforeAdvert = null;
  // Focus moves wait until the frame is painted: focusing lays the page out,
  // and a tap's picture need not wait for that.
  const moves = [];
  let focusNamed = null;  // the module's focus in the last change list
  const afterPaint = (move) => {
    if (moves.push(move) > 1) return;
    requestAnimationFrame(() => setTimeout(() => {
      for (const m of moves.splice(0)) m();
    }, 0));
  };
  const domTimes = [];  // ms of DOM work for each drawn change list (the last 600), for make bench

  // The module's change list, or null when it is the same quiet list as the
  // last one (nothing shown changed, no sound, no advert): most frames of a
  // question left alone change nothing, and such a list is then neither
  // decoded nor parsed, nor applied (applying it again would do nothing).
  const ex = game.exports;
  const decoder = new TextDecoder();
  const none = (list) => !list || !list.length;
  let lastText = new Uint8Array(0);
  let lastQuiet = false;
  function poll() {
    const len = ex.trivia_changes();
    const bytes = new Uint8Array(ex.memory.buffer, ex.trivia_out_ptr(), len);
    if (lastQuiet && len === lastText.length) {
      let i = 0;
      while (i < len && bytes[i] === lastText[i]) ++i;
      if (i === len) return null;
    }
    lastText = bytes.slice();
    const changes = JSON.parse(decoder.decode(lastText));
    lastQuiet = !changes.full && !changes.ad && !changes.quit && none(changes.nodes) && none(changes.removed) &&
      none(changes.sounds) && none(changes.stopped) && none(changes.opened);
    return changes;
  }

  // Applies what changed since the last call. Returns whether anything did.
  function draw() {
    if (dead) return false;
    const changes = poll();
    if (!changes) return false;
    const t0 = performance.now();
    const result = renderer.apply(changes);
    if (result.listed.length || result.removed.length) {
      domTimes.push(performance.now() - t0);
      if (domTimes.length > 600) domTimes.shift();
    }
    const appeared = advert.update(changes.ad);
    // Under an advert the game is out of reach of taps, keys and screen readers.
    if (stage.inert !== advert.showing) stage.inert = advert.showing;
    const shown = !!changes.ad;
    // Only a list that can move the focus: an advert came or went, the
    // module's choice changed, or something (the focused element?) went away.
    const moving = appeared || (!shown && beforeAdvert) || changes.focus !== focusNamed || result.full || result.removed.length > 0;
    focusNamed = changes.focus;
    if (moving) afterPaint(() => {
      if (appeared) {
        beforeAdvert = document.activeElement;
        if (advert.showing) advert.close.focus({ preventScroll: true });
      } else if (!shown && beforeAdvert) {
        if (beforeAdvert.isConnected) beforeAdvert.focus({ preventScroll: true });
        beforeAdvert = null;
      }
      guide.follow(changes.focus);
    });
    guide.after(result);
    notice.show(changes.notice);
    sound.apply(changes);
    for (const url of changes.opened || []) window.open(url, '_blank', 'noopener');
    if (changes.quit) $('goodbye').hidden = false;
    // Set only when it changes: the page's language restyles every element.
    const lang = ['en', 'tr', 'en', 'es', 'fr'][changes.dil] || 'en';
    if (document.documentElement.lang !== lang) document.documentElement.lang = lang;
    return !lastQuiet;
  }

  // A call into the module that ends it (a fatal error of the engine) stops the page.
  const guard = (fn) => (...args) => {
    if (dead) return 0;
    try {
      return fn(...args);
    } catch (error) {
      dead = true;
      game.flush();
      fail(error instanceof WasiExit ? `The game stopped (${error.message}).` : String(error));
      return 0;
    }
  };
  for (const name of ['tap', 'tapPath', 'back', 'frames']) game[name] = guard(game[name]);

  if (!fitted) fit();
  draw();
  performance.mark('trivia-drawn');
  $('loading').hidden = true;

  // While the picture moves, game time runs in the browser's animation
  // frames. Once a frame changed nothing, the next one runs from a timer: an
  // animation frame asked for costs the browser a frame's whole round (style,
  // paint, commit) even when nothing in it changed, and a question left alone
  // is most of a game. While still, the timer runs two frames at once (a
  // change the game makes on its own shows at most a frame later; a tap's is
  // drawn at once); the first frame that changes something goes back to
  // animation frames. Game time is the same either way.
  let last = performance.now();
  let owed = 0;
  let still = false;  // the last frame run changed nothing
  let hidden = document.hidden;
  if (hidden) game.pause(true);
  let timer = 0;          // the still timer, while one is set
  const timed = () => {
    timer = 0;
    tick(performance.now());
  };
  function tick(now) {
    const dt = Math.min(MAX_STEP, Math.max(0, (now - last) / 1000));
    last = now;
    if (!hidden && !dead) {
      owed += dt;
      const n = Math.floor(owed / FRAME + 1e-6);
      if (n > 0) {
        owed -= n * FRAME;
        game.frames(n);
        still = !draw();
      }
    }
    if (still) timer = setTimeout(timed, Math.max(1, (2 * FRAME - owed) * 1000));
    else requestAnimationFrame(tick);
  }
  // An input drew its change at once; while the picture was still, the
  // still timer could then fire before the browser paints that change and
  // hold the paint up by a step of game time. Game time goes on instead in
  // the animation frame after the input's own (a tap mostly starts
  // something moving): the input's frame carries only the input's change.
  const resumeAfterInput = () => {
    if (!still || !timer) return;
    clearTimeout(timer);
    timer = 0;
    still = false;
    requestAnimationFrame(() => requestAnimationFrame(tick));
  };
  requestAnimationFrame(tick);

  // Another tab took the progress over: this game stops for good.
  tab.onStop(() => {
    dead = true;
    game.pause(true);
    sound.pause(true);
  });

  document.addEventListener('visibilitychange', () => {
    if (dead) return;
    hidden = document.visibilityState === 'hidden';
    game.pause(hidden);
    sound.pause(hidden);
    last = performance.now();
    owed = 0;
  });

  attachInput({
    stage, renderer, game, advert,
    afterInput() {
      owed = Math.max(0, owed - FRAME);  // the input ran a frame of its own
      if (draw()) resumeAfterInput();
    },
    firstGesture: () => sound.unlock(),
  });

  // The music's and the clicks' bytes are fetched once the first picture is
  // up; they are decoded only after the first tap (sound.js).
  requestAnimationFrame(() => setTimeout(() => sound.preload(['sounds/music.wav', 'sounds/click.wav']), 0));
  registerWorker();
  // For the page's tests and make bench: the renderer's class, to draw texts off the stage.
  window.trivia = { sound, live, domTimes, Renderer };
  performance.mark('trivia-interactive');
}

start().catch(async (error) => {
  // A damaged copy of the module in the worker's cache is fetched again, and the page starts once more.
  if (await renewModule(error)) location.reload();
  else fail(`The game could not start: ${error.message || error}`);
});
