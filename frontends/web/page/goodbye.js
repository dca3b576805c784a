// The page once the player has quit. A browser tab cannot close itself, so
// the game stops (no more game time, no sound) and the page says goodbye in
// the player's language, with a button that starts the game again on what
// is stored: the page loads anew, as at any visit.

import { panel } from './panel.js';

export class Goodbye {
  // dialog: the <dialog> it shows; stop(): ends the game of this page.
  constructor(dialog, { game, stop }) {
    Object.assign(this, { dialog, game, stop });
    this.said = false;
  }

  // `lang`: the player's language, as the change list's "lang".
  say(lang) {
    if (this.said) return;
    this.said = true;
    this.stop();
    panel(this.dialog, this.game, lang, 'goodbye', 'playAgain').pressed.then(() => location.reload());
  }
}
