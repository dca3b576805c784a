// What a keyboard or screen-reader player is told: where focus goes, how
// the focus ring shows, and what the polite live region says. All read only
// what the renderer drew and what the change list names.
//
// Focus: the module picks the focused button by the rule every front end
// shares (engine/ui/Focus.h: a new scene's first main button, a panel's main
// button when it opens, a new question's first answer) and names it in each
// change list ("focus"). The page moves its focus there when the module's
// choice changes, and when the element the player had focused went away;
// otherwise it stays where the player put it (Tab moves it as browsers do).
// Under an advert the stage is out of reach: the move waits until it closes.
// The page makes the move once the frame is painted (focusing asks the
// browser for a layout, which would hold up the picture of a tap).
// Focus ring: drawn for keyboard focus only (:focus-visible). A focus the
// page moves itself is told which way the player last played, so after a
// tap the button the game moved to takes the focus without a ring, and after
// a key with one.
// Live region: the text of a panel when it opens (the result of a level
// answer, the end of a run, the notice of too little gold), then what the
// scenes mark to be said as it happens, which the module lists in "say"
// (engine/ui/Announce.h: the survival score when it changes, the survival
// clock at every 10 s and each of its last 5 s). The texts are the scene's
// own, so in the chosen language.

const depth = (path) => path.split('/').length;

// Which way the player last played: a key (the ring shows on a focus the
// page moves) or a pointer (it does not).
export class Modality {
  constructor() {
    this.keyboard = false;
    addEventListener('keydown', () => { this.keyboard = true; }, { capture: true });
    addEventListener('pointerdown', () => { this.keyboard = false; }, { capture: true });
  }

  // Focuses `el` as the player's last input would have.
  focus(el) {
    el.focus({ preventScroll: true, focusVisible: this.keyboard });
  }
}

// Holds only what is being said: a screen reader keeps its own record, and
// one here would grow with every answer of every game.
export class LiveRegion {
  constructor(el) {
    this.el = el;
    this.timer = null;
  }

  // A new scene: what the last one said is no longer news.
  clear() {
    clearTimeout(this.timer);
    this.el.textContent = '';
  }

  say(text) {
    text = text.replace(/\s+/g, ' ').trim();
    if (!text) return;
    // Emptied first, so the same words said twice are announced twice.
    this.el.textContent = '';
    clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.el.textContent = text;
    }, 30);
  }
}

export class Guide {
  // covered(): whether an advert covers the game (the stage is out of reach).
  constructor(renderer, live, modality, covered) {
    this.renderer = renderer;
    this.live = live;
    this.modality = modality;
    this.covered = covered;
    this.scene = null;
    this.focus = '';    // the module's choice as of the last change list
    this.held = null;   // the element focused after the last change list
  }

  textsIn(el) {
    const out = [];
    for (const line of el.querySelectorAll('.line')) if (line.textContent) out.push(line.textContent);
    return out.join(' ');
  }

  // After each applied change list; `say`: the change list's own.
  after(result, say = []) {
    const r = this.renderer;
    const added = new Set(result.added);
    const words = [];
    // A new scene (objects of the same path in both scenes are kept, so this
    // is told by the scene's index, not by what appeared).
    const sceneStart = result.full || result.scene !== this.scene;
    this.scene = result.scene;
    if (sceneStart) this.live.clear();

    if (!sceneStart) {
      // The roots of what appeared: a panel opening.
      for (const path of result.added) {
        const node = r.node(path);
        if (!node || (node.parent && added.has(node.parent))) continue;
        const el = r.element(path);
        if (el && depth(path) > 1) words.push(this.textsIn(el));
      }
    }

    words.push(...say);
    if (words.length) this.live.say(words.join('. '));
  }

  // With each change list's "focus", in order, after the frame is painted.
  follow(path = '') {
    if (this.covered()) return;
    const active = document.activeElement;
    // The player's focused element went away (not one the page never held).
    const lost = this.held !== null && this.held !== active && !this.held.isConnected;
    const moved = path !== this.focus;
    this.focus = path;
    if (moved || lost) this.place(path);
    this.hold();
  }

  // After an advert closed, at once (an Enter pressed next must find a
  // button): the focus goes back to the element the player had, else where
  // the module's rule puts it now (`path`), else to the first button.
  restore(had, path = '') {
    this.focus = path;
    const stage = this.renderer.stage;
    if (had && had.isConnected && had.tagName === 'BUTTON' && stage.contains(had)) this.modality.focus(had);
    else if (!this.place(path) && this.renderer.buttons().length) this.modality.focus(this.renderer.buttons()[0]);
    this.hold();
  }

  // Focuses the shown button at the path (only a button takes it; the
  // element is focused already when the player put it there).
  // Answers whether a button has it now.
  place(path) {
    const el = path ? this.renderer.element(path) : null;
    if (!el || el.tagName !== 'BUTTON') return false;
    if (el !== document.activeElement) this.modality.focus(el);
    return true;
  }

  hold() {
    const now = document.activeElement;
    this.held = now && now !== document.body ? now : null;
  }
}
