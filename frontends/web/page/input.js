// The player's hands: taps and clicks, keys, and the browser's Back.
//
// - A tap or click on the stage is a tap at that canvas point: the module
//   gives it to the topmost shown button there, as in the window.
// - Enter or Space on a focused button (a click with no pointer) taps that
//   button by its path.
// - A–D and 1–4 tap the shown answer button of that letter; Escape is the
//   back key.
// - The browser's Back button (and Android's back gesture) is the back key
//   too: the page keeps one history entry of its own above the one it was
//   opened on and puts it back after each Back, so a Back where the game does
//   nothing with it (the menu) never leaves the game.

const LETTERS = { a: 'A', b: 'B', c: 'C', d: 'D', 1: 'A', 2: 'B', 3: 'C', 4: 'D' };
const GUARD = { trivia: 'play' };

export function attachInput({ stage, renderer, game, advert, afterInput, firstGesture }) {
  let gestured = false;
  const gesture = () => {
    if (gestured) return;
    gestured = true;
    firstGesture();
  };
  const armHistory = () => {
    if (!history.state || history.state.trivia !== 'play') history.pushState(GUARD, '');
  };

  stage.addEventListener('click', (event) => {
    gesture();
    if (advert.showing) return;
    if (event.detail === 0) {
      const path = renderer.pathOf(event.target.closest('button') || event.target);
      if (path) game.tapPath(path);
    } else {
      const r = stage.getBoundingClientRect();
      game.tap(((event.clientX - r.left) / r.width) * 1080, ((event.clientY - r.top) / r.height) * 1920);
    }
    afterInput();
  });

  addEventListener('pointerdown', () => {
    gesture();
    armHistory();
  }, { capture: true });

  addEventListener('keydown', (event) => {
    gesture();
    armHistory();
    if (event.ctrlKey || event.altKey || event.metaKey || event.repeat) return;
    if (event.key === 'Escape') {
      event.preventDefault();
      game.back();
      afterInput();
      return;
    }
    const letter = LETTERS[(event.key || '').toLowerCase()];
    if (!letter || advert.showing) return;
    const button = renderer.buttons().find((b) => b.dataset.path.endsWith(`/${letter}`));
    if (!button) return;
    event.preventDefault();
    game.tapPath(button.dataset.path);
    afterInput();
  });

  addEventListener('popstate', () => {
    game.back();
    history.pushState(GUARD, '');
    afterInput();
  });

  history.replaceState({ trivia: 'start' }, '');
  history.pushState(GUARD, '');
}
