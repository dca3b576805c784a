// A phone held sideways: the game is a 9:16 portrait design, and a landscape
// phone's short side would draw it as a narrow column of unreadable text and
// targets too small for a finger. There, the game pauses under a notice, in
// the player's language, asking to turn the phone upright, as players of
// portrait phone games expect; turned back, it goes on exactly where it was.
// Tablets and desktops keep the letterboxed stage.
//
// "Sideways" is a touch screen (a coarse pointer) in landscape whose height
// is below the stage's smallest readable one: at 1920 / 3 = 640 CSS px the
// stage's smallest text (36 canvas units) is 12 px and its smallest target
// (132 units) 44 px. A tablet held either way, a desktop window of any shape,
// keeps the stage.
//
// Paused means what a hidden page means (loop.js): no game time (the survival
// clock and the advert's countdown lose nothing), no input reaches the
// module, the sound is quiet. The notice is a modal <dialog>: it lies in the
// top layer above everything, an open advert too, and leaves the rest of the
// page inert. It is an alert dialog named by its words, so a screen reader
// says it as it opens.

const READABLE_HEIGHT = 1920 / 3;
const SIDEWAYS = `(pointer: coarse) and (orientation: landscape) and (max-height: ${READABLE_HEIGHT - 0.02}px)`;

// game: the module (for its words); loop: the frame loop (held while the
// notice shows). The notice speaks the page's language, which view.js keeps
// to the player's.
export function watchTurn({ game, loop }) {
  const dialog = document.createElement('dialog');
  dialog.id = 'turn';
  dialog.setAttribute('role', 'alertdialog');
  dialog.setAttribute('aria-labelledby', 'turn-text');
  const phone = document.createElement('span');
  phone.className = 'turn-phone';
  phone.setAttribute('aria-hidden', 'true');
  const text = document.createElement('p');
  text.id = 'turn-text';
  text.setAttribute('aria-live', 'assertive');
  dialog.append(phone, text);
  // Escape or a phone's back gesture would close a modal dialog: only turning the phone does.
  dialog.addEventListener('cancel', (event) => event.preventDefault());
  document.body.appendChild(dialog);

  let had = null;  // what had the focus before the notice
  const sideways = matchMedia(SIDEWAYS);
  const apply = () => {
    const on = sideways.matches;
    loop.hold('sideways', on);
    if (on && !dialog.open) {
      const lang = document.documentElement.lang;
      dialog.lang = lang;
      text.textContent = game.words(lang).turnUpright;
      had = document.activeElement;
      dialog.showModal();
    } else if (!on && dialog.open) {
      dialog.close();
      if (had && had.isConnected) had.focus({ preventScroll: true });
      had = null;
    }
  };
  sideways.addEventListener('change', apply);
  // A close request the browser would not let the page refuse (a phone's
  // back gesture pressed twice) does not take the notice away while the
  // phone is still sideways: the game under it stays paused.
  dialog.addEventListener('close', () => {
    if (sideways.matches) dialog.showModal();
  });
  apply();
}
