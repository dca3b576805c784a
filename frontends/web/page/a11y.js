// What a keyboard or screen-reader player is told: where focus goes, and what
// the polite live region says. Both read only what the renderer drew.
//
// Focus: when a panel opens, to its first button; when a new question shows,
// to its first answer (the button named "A"); when the focused element went
// away, to the first button that changed, else the first on screen.
// Live region: the text of a panel when it opens (the result of a level
// answer, the end of a run, the notice of too little gold), the survival
// score when it changes (the result of a survival answer), and the survival
// clock at every 10 s and each of its last 5 s. The texts are the scene's
// own, so in the chosen language.

const CLOCK = 'Zaman';          // the survival clock's text
const CLOCK_CAPTION = 'TimeCaption';
const RUN_SCORE = 'Skor';       // the survival score, directly on the canvas
const FIRST_ANSWER = 'A';

const nameOf = (path) => path.slice(path.lastIndexOf('/') + 1);
const depth = (path) => path.split('/').length;

export class LiveRegion {
  constructor(el) {
    this.el = el;
    this.timer = null;
    this.said = [];  // everything said, for the curious (and the tests)
  }

  say(text) {
    text = text.replace(/\s+/g, ' ').trim();
    if (!text) return;
    this.said.push(text);
    // Emptied first, so the same words said twice are announced twice.
    this.el.textContent = '';
    clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.el.textContent = text;
    }, 30);
  }
}

export class Guide {
  constructor(renderer, live) {
    this.renderer = renderer;
    this.live = live;
    this.clock = null;  // the last whole second shown
    this.scene = null;
    this.answerLabel = null;
  }

  textsIn(el) {
    const out = [];
    for (const line of el.querySelectorAll('.line')) if (line.textContent) out.push(line.textContent);
    return out.join(' ');
  }

  // After each applied change list.
  after(result) {
    const r = this.renderer;
    const added = new Set(result.added);
    const active = document.activeElement;
    const focusedGone = !active || active === document.body || !active.isConnected;
    let focus = null;
    const words = [];
    // A new scene (objects of the same path in both scenes are kept, so this
    // is told by the scene's index, not by what appeared).
    const sceneStart = result.full || result.scene !== this.scene;
    this.scene = result.scene;

    if (!sceneStart) {
      // The roots of what appeared: a panel opening.
      for (const path of result.added) {
        const node = r.node(path);
        if (!node || (node.parent && added.has(node.parent))) continue;
        const el = r.element(path);
        if (!el) continue;
        const button = el.matches('button') ? el : el.querySelector('button');
        if (button && !focus) focus = button;
        if (depth(path) > 1) words.push(this.textsIn(el));
      }
    }

    for (const node of result.listed) {
      const name = nameOf(node.path);
      if (name === FIRST_ANSWER && node.button) {
        if (node.button.label !== this.answerLabel && !focus) focus = r.element(node.path);
        this.answerLabel = node.button.label;
      } else if (name === CLOCK && node.text) {
        this.onClock(node, words, sceneStart);
      } else if (name === RUN_SCORE && node.text && depth(node.path) === 2 && !sceneStart && !added.has(node.path)) {
        words.push(node.text.text);
      }
    }

    if (!focus && (focusedGone || sceneStart)) {
      // A panel closed: the question under it shows again, so its first answer.
      const answer = r.buttons().find((b) => nameOf(b.dataset.path) === FIRST_ANSWER);
      const changed = result.listed.map((n) => r.element(n.path)).find((el) => el && el.matches('button'));
      focus = answer || changed || r.buttons()[0] || null;
    }
    if (focus && focus !== document.activeElement) focus.focus({ preventScroll: true });
    if (words.length) this.live.say(words.join('. '));
  }

  onClock(node, words, fresh) {
    const seconds = Math.ceil(parseFloat(node.text.text.replace(',', '.')) - 1e-9);
    if (!Number.isFinite(seconds)) return;
    const last = this.clock;
    this.clock = seconds;
    if (fresh || last === null || seconds >= last || seconds <= 0) return;
    if (seconds % 10 === 0 || seconds <= 5) {
      const caption = this.renderer.element(node.path.replace(/[^/]+$/, CLOCK_CAPTION));
      words.push(`${caption ? this.textsIn(caption) : ''} ${seconds}`);
    }
  }
}
