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

const LOCK = 'trivia-progress';
const CHANNEL = 'trivia-tabs';
// How long a starting tab waits for the lock before it says the game plays elsewhere.
const RELOAD_GRACE_MS = 1500;

function locks() {
  try {
    return navigator.locks && typeof navigator.locks.request === 'function' ? navigator.locks : null;
  } catch {
    return null;
  }
}

const speaking = () => document.documentElement.lang;

// Shows the panel, in the page's language, and waits for its button.
function tabPanel(game, why) {
  return panel(document.getElementById('tabs'), game, speaking(), why, 'playHere');
}

// The tab rule around the progress (storage.js's openProgress). Call at once:
// the lock is asked for while the module compiles.
export function oneTab(progress) {
  const lockManager = locks();
  let playing = false;      // this tab's game has the progress
  let stopped = false;
  let stopGame = () => {};
  let game = null;          // the module, for the panel's words
  let waiting = null;       // the panel of a tab that does not play

  // Resolves true once held (the lock then stays until the page goes),
  // false when another tab holds it past `options.signal`.
  const take = (options) => new Promise((granted) => {
    let held = false;
    lockManager.request(LOCK, options, () => {
      held = true;
      granted(true);
      // Held for the page's life, and let go as it goes (a reload, another
      // address), so the page after it in this tab finds it free.
      return new Promise((letGo) => addEventListener('pagehide', letGo, { once: true }));
    }).catch(() => {
      if (held) playingElsewhere();  // stolen
      else if (options.signal && options.signal.aborted) granted(false);  // another tab kept it
      else granted(true);  // refused, as with site data blocked: each tab then plays from memory alone
    });
  });
  // A reload (or a new address in the same tab) may ask for the lock before
  // the page it replaces has let it go: that page is going, so this one waits
  // a little before it says that another tab plays.
  const first = lockManager ? take({ signal: AbortSignal.timeout(RELOAD_GRACE_MS) }) : Promise.resolve(true);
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
      if (lockManager) await take({ steal: true });
      // This tab's game holds what it had when it stopped: the stored values are newer.
      location.reload();
    });
  }
  progress.onTaken(playingElsewhere);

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
        waiting = tabPanel(game, 'openElsewhere');
        if (channel) channel.postMessage({ asking: true });
        await waiting.pressed;
        waiting = null;
        await take({ steal: true });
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
