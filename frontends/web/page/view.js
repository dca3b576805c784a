// One step's picture: reads the module's change list (null when nothing is
// new) and hands each part to its home: the tree to the renderer, the advert
// to its dialog, focus and the live region to the guide, the save notice,
// the sounds, the addresses to open, the goodbye and the page's language.

import { afterPaint } from './loop.js';

export class View {
  constructor({ game, renderer, advert, guide, notice, sound, goodbye }) {
    Object.assign(this, { game, renderer, advert, guide, notice, sound, goodbye });
    this.focusNamed = null;  // the module's focus in the last change list
    this.domTimes = [];      // ms of DOM work for each drawn change list (the last 600), for make bench
    this.scene = null;       // the scene drawn
    this.onChange = () => {};  // told after each change list drawn
  }

  // Applies what changed since the last call. Returns whether anything did.
  draw() {
    const changes = this.game.changes();
    if (!changes) return false;
    const t0 = performance.now();
    const result = this.renderer.apply(changes);
    this.scene = changes.scene;
    if (result.listed.length || result.removed.length) {
      this.domTimes.push(performance.now() - t0);
      if (this.domTimes.length > 600) this.domTimes.shift();
    }
    const closed = this.advert.update(changes.ad);
    if (closed) this.guide.restore(closed.had, changes.focus);
    // Only a list that can move the focus: the module's choice changed, or
    // something (the focused element?) went away.
    const moving = changes.focus !== this.focusNamed || result.full || result.removed.length > 0;
    this.focusNamed = changes.focus;
    if (moving) afterPaint(() => this.guide.follow(changes.focus));
    this.guide.after(result, changes.say);
    this.notice.show(changes.notice);
    this.sound.apply(changes);
    for (const url of changes.opened || []) window.open(url, '_blank', 'noopener');
    // The player's language, as the game told the module. Set only when it
    // changes: the page's language restyles every element.
    if (changes.lang && document.documentElement.lang !== changes.lang) document.documentElement.lang = changes.lang;
    if (changes.quit) this.goodbye.say(changes.lang);
    this.onChange();
    return true;
  }
}
