// One game at a time, in tabs too, as one copy plays on a data folder on the
// desktop. The tab that plays holds the Web Lock "trivia-progress" for its
// life. A tab that finds it held does not start its game: it says that the
// game is open in another tab, with a button to play here instead, which
// steals the lock. The tab it was stolen from stops at once (no more game
// time, no sound, no writes) and says so, with the same button; pressing it
// there takes the progress back and starts afresh from what is stored.
//
// Where there are no Web Locks, the newest tab plays and tells the others
// over a BroadcastChannel. Either way the store's owner token (storage.js)
// is what keeps an older tab from writing: its next write finds another
// owner, is dropped, and stops it too.

import { pageLanguage } from './view.js';
import { takeLock, webLocks } from './early.js';

const CHANNEL = 'trivia-tabs';

// The panel's words, in the stored language, from the module (engine/ui/FrontWords.h).
function wordsFor(game, dil) {
  return { ...game.words(Number(dil) || 0), lang: pageLanguage(dil) };
}

// Shows the panel and waits for its button.
function panel(words, why) {
  const dialog = document.getElementById('tabs');
  const text = document.getElementById('tabs-text');
  const button = document.getElementById('tabs-play');
  dialog.lang = words.lang;
  text.textContent = words[why];
  button.textContent = words.playHere;
  // Escape would close a modal dialog: here it leaves the game where it is.
  dialog.oncancel = (event) => event.preventDefault();
  if (!dialog.open) dialog.showModal();
  button.focus();
  return new Promise((pressed) => {
    button.onclick = () => {
      button.onclick = null;
      dialog.close();
      pressed();
    };
  });
}

// The tab rule around the progress (storage.js's openProgress), on the lock
// the page's head asked for (early.js's { lock, onStolen }).
export function oneTab(progress, { lock: first, onStolen }) {
  const lockManager = webLocks();
  let playing = false;      // this tab's game has the progress
  let stopped = false;
  let stopGame = () => {};
  let game = null;          // the module, for the panel's words

  // Back from the browser's page cache, the lock it let go may be another tab's now: start again.
  addEventListener('pageshow', (event) => event.persisted && location.reload());
  // Held: the progress loads at once, while the module still compiles.
  first.then((mine) => mine && progress.load());

  let channel = null;
  try {
    channel = new BroadcastChannel(CHANNEL);
    channel.onmessage = (event) => {
      if (playing && event.data && event.data.playing && event.data.playing !== progress.token) playingElsewhere();
    };
  } catch {
    // no channel: the owner token alone stops an older tab, at its next write
  }

  function playingElsewhere() {
    if (stopped) return;
    stopped = true;
    progress.stop();
    stopGame();
    if (game) takeBack();
  }
  let offered = false;
  function takeBack() {
    if (offered) return;
    offered = true;
    panel(wordsFor(game, progress.store.get('dil')), 'takenElsewhere').then(async () => {
      if (lockManager) await steal();
      // This tab's game holds what it had when it stopped: the stored values are newer.
      location.reload();
    });
  }
  progress.onTaken(playingElsewhere);
  onStolen(playingElsewhere);
  const steal = () => takeLock(lockManager, { steal: true }, playingElsewhere);

  return {
    // Resolves once this tab plays on the loaded progress; until then, if
    // another tab plays, the panel says so and waits for its button. Taken
    // over while it was still starting, this tab never plays.
    async play(module) {
      game = module;
      const never = () => {
        takeBack();
        return new Promise(() => {});
      };
      if (stopped) return never();
      if (!(await first)) {
        await panel(wordsFor(game, await progress.peek('dil')), 'openElsewhere');
        await steal();
      }
      if (stopped) return never();
      await progress.load();
      if (stopped) return never();
      playing = true;
      if (channel) channel.postMessage({ playing: progress.token });
    },
    // What stops this tab's game when another takes over (at once if it already has).
    onStop(stop) {
      stopGame = stop;
      if (stopped) stop();
    },
  };
}
