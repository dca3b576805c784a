// The player's hands: taps and clicks, keys, and the browser's Back.
//
// - A tap or click on the stage is a tap at that canvas point: the module
//   gives it to the topmost shown button there, as in the window. It is taken
//   when the finger lifts (pointerup), not when the browser's click follows
//   some frames later, with a real button's rules: a press that moves off the
//   element it went down on, or that the browser cancels, taps nothing, and
//   only the primary button of a mouse taps. The click that the browser makes
//   of a press is dropped (for touch it is never made at all), so a press
//   taps once or not at all.
// - Enter or Space on a focused button, or a screen reader's activation (a
//   click with no pointer, detail 0), taps that button by its path.
// - The game's keys are the module's (the rule every front end shares): A–D
//   and 1–4 tap the shown answer button of that letter, Escape is the back
//   key. The page hands each key over and keeps from the browser those the
//   game takes.
// - The browser's Back button (and Android's back gesture) is the back key
//   too. The page keeps GUARDS history entries of its own above the one it
//   was opened on, and puts them back at the start of each popstate, before
//   anything else: Backs pressed faster than the page can answer them (two
//   in one frame, on a slow phone) each land on one of its own entries, so a
//   Back never leaves the game. The entries are put back at the player's taps
//   and keys too, where a browser counts them as the player's own.

import { guardHistory } from './picture.js';

// Returns the player's hands as calls (tapPath, key, back), for what the
// player did on the start's picture (picture.js) before the game was ready.
export function attachInput({ stage, renderer, game, advert, afterInput, firstGesture }) {
  let gestured = false;
  const gesture = () => {
    if (gestured) return;
    gestured = true;
    firstGesture();
  };

  // Where the stage is on screen, as the point of a pointer event is read.
  const canvasPoint = (event, r = stage.getBoundingClientRect()) =>
    [((event.clientX - r.left) / r.width) * 1080, ((event.clientY - r.top) / r.height) * 1920];
  const inside = (r, event) => event.clientX >= r.left && event.clientX < r.right && event.clientY >= r.top && event.clientY < r.bottom;
  // The drawn object a point is over: the button it shows, else the deepest object.
  const objectAt = (el) => (el && stage.contains(el) ? renderer.pathOf(el.closest('button') || el) : null);

  // The pointer down on the stage: { id, path, button, rect, stage }: the
  // object it went down on, and where the button it pressed and the stage
  // were on screen then. Both are measured as the press goes down, while the
  // browser's layout is fresh from aiming it, so that the release needs no
  // new layout nor a hit test of its own to be aimed: a tap on a button is
  // released over it or not, by its rect.
  let press = null;
  let pressed = false;    // a pointer went down on the stage: the click made of it is dropped
  let lifted = null;      // a finger's tap, taken at its touchend (the canvas point)
  let held = null;        // the button drawn pressed while the pointer is down on it
  // The pressed look is written at the next animation frame, the first one
  // that could show it, not in the press's input task: a class written there
  // makes the browser restyle the button at once to aim the events that
  // follow, and a quick tap (released before that frame) is then not
  // restyled at all on its way to the game.
  let look = null;        // the button drawn pressed now
  const showPressed = () => {
    if (held === look) return;
    if (look) look.classList.remove('pressed');
    look = held;
    if (look) look.classList.add('pressed');
  };
  const release = () => {
    held = null;
    if (look) showPressed();
  };
  const tapAt = (point) => {
    lifted = null;
    gesture();
    game.tap(...point);
    afterInput();
  };
  stage.addEventListener('pointerdown', (event) => {
    pressed = true;
    lifted = null;
    press = event.isPrimary && event.button === 0 && !advert.showing ? { id: event.pointerId, path: objectAt(event.target) } : null;
    release();
    if (press) {
      held = event.target.closest('button');
      press.button = held && stage.contains(held) ? held : null;
      press.rect = press.button ? press.button.getBoundingClientRect() : null;
      press.stage = stage.getBoundingClientRect();
      if (held) requestAnimationFrame(showPressed);
    }
  });
  stage.addEventListener('pointercancel', () => {
    press = null;
    release();
  });
  stage.addEventListener('pointerup', (event) => {
    const down = press;
    press = null;
    release();
    if (!down || down.id !== event.pointerId || advert.showing) return;
    // A touch stays captured by the element it went down on: whether the
    // finger is still over it is asked of the point (of the button's rect
    // for a button; else of what is drawn there).
    if (down.button ? !down.button.isConnected || !inside(down.rect, event)
      : objectAt(document.elementFromPoint(event.clientX, event.clientY)) !== down.path) return;
    const point = canvasPoint(event, down.stage);
    // A finger's tap waits for its touchend, in the same input task: that
    // event goes to the element the finger went down on, which the tap may
    // take away (a new scene), and only there can it stop the click.
    if (event.pointerType === 'touch') lifted = point;
    else tapAt(point);
  });
  // For touch, no gestures, no mouse events and no click follow a press
  // (the stage never scrolls or zooms): what its tap shows (the next scene,
  // an advert over the stage) cannot be clicked by it, and the browser does
  // not lay the page out again to aim gestures the page does not use. The
  // pressed look is the page's own (.pressed) for that reason.
  stage.addEventListener('touchstart', (event) => {
    if (event.cancelable) event.preventDefault();
  }, { passive: false });
  stage.addEventListener('touchend', (event) => {
    if (event.cancelable && pressed) {
      event.preventDefault();
      pressed = false;
    }
    if (lifted) tapAt(lifted);
  }, { passive: false });

  const tapPath = (path) => {
    gesture();
    if (advert.showing) return;
    game.tapPath(path);
    afterInput();
  };
  stage.addEventListener('click', (event) => {
    gesture();
    if (event.detail !== 0 && pressed) {
      pressed = false;  // the press tapped (or was cancelled) when it was released
      if (lifted) tapAt(lifted);  // a finger's tap whose touchend the stage did not see
      return;
    }
    if (advert.showing) return;
    if (event.detail === 0) {
      const path = renderer.pathOf(event.target.closest('button') || event.target);
      if (path) tapPath(path);
      return;
    }
    // A click that no tapping press made (a pointer the page did not see go down).
    game.tap(...canvasPoint(event));
    afterInput();
  });

  addEventListener('pointerdown', () => {
    gesture();
    guardHistory();
  }, { capture: true });

  // A key: whether it was the game's.
  const key = (name) => {
    gesture();
    if (!game.key(name)) return false;
    afterInput();
    return true;
  };
  addEventListener('keydown', (event) => {
    guardHistory();
    // Escape is always the game's: the advert's dialog must not close itself by it.
    if (event.key === 'Escape') event.preventDefault();
    if (event.ctrlKey || event.altKey || event.metaKey || event.repeat) return gesture();
    if (key(event.key || '')) event.preventDefault();
  });

  const back = () => {
    game.back();
    afterInput();
  };
  addEventListener('popstate', () => {
    guardHistory();
    back();
  });

  if (!history.state || history.state.trivia !== 'guard') history.replaceState({ trivia: 'guard', depth: 0 }, '');
  guardHistory();
  return { tapPath, key, back };
}
