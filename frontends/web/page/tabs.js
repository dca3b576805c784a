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
//
// The panel speaks the player's language: the page's, which view.js keeps to
// the module's. A tab that does not play has none of its own yet, so it asks
// the tab that plays over the channel (English until that one answers).

import { panel } from './panel.js';
import { takeLock, webLocks } from './early.js';

const CHANNEL = 'trivia-tabs';

const speaking = () => document.documentElement.lang;

// Shows the panel, in the page's language, and waits for its button.
function tabPanel(game, why) {
  return panel(document.getElementById('tabs'), game, speaking(), why, 'playHere');
}

// The tab rule around the progress (storage.js's openProgress), on the lock
// the page's first script asked for (early.js's { lock, onStolen }).
export function oneTab(progress, { lock: first, onStolen }) {
  const lockManager = webLocks();
  let playing = false;      // this tab's game has the progress
  let stopped = false;
  let stopGame = () => {};
  let game = null;          // the module, for the panel's words
  let waiting = null;       // the panel of a tab that does not play

  // Back from the browser's page cache, the lock it let go may be another tab's now: start again.
  addEventListener('pageshow', (event) => event.persisted && location.reload());
  // Held: the progress loads at once, while the module still compiles.
  first.then((mine) => mine && progress.load());

  let channel = null;
  try {
    channel = new BroadcastChannel(CHANNEL);
    channel.onmessage = ({ data }) => {
      if (!data) return;
      if (playing && data.playing && data.playing !== progress.token) playingElsewhere();
      if (playing && data.asking) channel.postMessage({ speaking: speaking() });
      if (data.speaking && waiting) waiting.say(data.speaking);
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
    tabPanel(game, 'takenElsewhere').pressed.then(async () => {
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
    // over while it was still starting, this tab never plays. `elsewhere()`
    // is told when it waits or never plays.
    async play(module, elsewhere = () => {}) {
      game = module;
      const never = () => {
        elsewhere();
        takeBack();
        return new Promise(() => {});
      };
      if (stopped) return never();
      if (!(await first)) {
        elsewhere();
        waiting = tabPanel(game, 'openElsewhere');
        if (channel) channel.postMessage({ asking: true });
        await waiting.pressed;
        waiting = null;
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
