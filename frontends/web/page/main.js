// The page's start: loads the module, starts the game, makes the page's
// parts and wires them, draws the first picture, then hands game time to the
// frame loop (loop.js). Each part has a module of its own: drawing the tree
// (render.js), one step's picture (view.js), the advert (advert.js), focus and
// the live region (a11y.js), taps, keys and Back (input.js), sound
// (sound.js), saved progress (storage.js), one tab at a time (tabs.js), the
// address's options (address.js), the service worker (offline.js), the pause
// of a phone held sideways (turn.js), and what the tests may look at (hooks.js).
//
// Options in the address, for replaying a game: see address.js.

import { openTrivia, WasiExit } from './trivia.js';
import { openProgress } from './storage.js';
import { oneTab } from './tabs.js';
import { addressOptions } from './address.js';
import { Renderer, NoticeBand } from './render.js';
import { AdvertView } from './advert.js';
import { attachInput } from './input.js';
import { Sound } from './sound.js';
import { Guide, LiveRegion, Modality } from './a11y.js';
import { registerWorker, renewModule } from './offline.js';
import { FrameLoop, afterPaint } from './loop.js';
import { watchTurn } from './turn.js';
import { View } from './view.js';
import { Goodbye } from './goodbye.js';
import { exposeHooks } from './hooks.js';
import { fitStage, keepPicture } from './picture.js';

const $ = (id) => document.getElementById(id);

function fail(message) {
  const box = $('failure');
  box.textContent = message;
  box.hidden = false;
  console.error(message);
}

// Where the style sheet cannot fit the stage (picture.js's fitStage), it is
// fitted to the window at the page's first frame, or just
// before the first draw if that comes first, not at once: reading the
// window's size lays the page out, and at once that would hold up the rest
// of the start (the module's own work on this thread) for a layout that the
// first frame does anyway. Returns fit(), a no-op once fitted.
function fitLater() {
  let fitted = false;
  const fit = () => {
    if (fitted) return;
    fitStage();
    fitted = true;
  };
  addEventListener('resize', () => fitted && fitStage());
  requestAnimationFrame(fit);
  return fit;
}

// Both faces, asked for by the page's head, load while the module compiles:
// the first draw fits its texts by measuring them, which a face still on its
// way would get wrong. A face that fails or hangs holds the game up for 3 s
// at most (the texts then show in the fallback face, as CSS would).
function facesLoaded() {
  return Promise.race([
    Promise.all(['16px "Trivia Sans"', 'bold 16px "Trivia Sans"'].map((f) => document.fonts.load(f))).catch(() => {}),
    new Promise((done) => setTimeout(done, 3000)),
  ]);
}

// A call into the module that ends it (a fatal error of the engine) stops the
// page. Returns end(): the game is over without an error (another tab took
// the progress over), and every later call into the module does nothing.
function guardCalls(game, stop) {
  let dead = false;
  const guard = (fn) => (...args) => {
    if (dead) return 0;
    try {
      return fn(...args);
    } catch (error) {
      dead = true;
      stop();
      game.flush();
      fail(error instanceof WasiExit ? `The game stopped (${error.message}).` : String(error));
      return 0;
    }
  };
  for (const name of ['tap', 'tapPath', 'back', 'key', 'frames', 'changes']) game[name] = guard(game[name]);
  return () => {
    dead = true;
    stop();
  };
}

async function start() {
  const { seed, adsFill } = addressOptions(location.search);
  // The page's first script asked for the module, the lock and the database (early.js):
  // the saved progress loads, once the lock is held, while the module compiles.
  const early = window.triviaEarly;
  let game = null;
  const progress = openProgress({ opening: early.database, onError: (line) => (game ? game.log(line) : console.warn(line)) });
  const tab = oneTab(progress, early);
  const fit = fitLater();
  const reduced = matchMedia('(prefers-reduced-motion: reduce)');
  const renderer = new Renderer($('stage'), { reducedMotion: () => reduced.matches });
  reduced.addEventListener('change', () => renderer.holdMotions());
  const sound = new Sound({ onError: (line) => console.warn(line) });
  const faces = facesLoaded();

  // The marks time the start's steps (bench/web/start.mjs).
  performance.mark('trivia-script');
  const compiled = await early.module;
  performance.mark('trivia-compiled');
  game = await openTrivia(compiled, { store: progress.store });
  performance.mark('trivia-instantiated');
  // The start's picture (picture.js), up while the game is not.
  const picture = early.picture;
  await tab.play(game, () => picture && picture.drop());
  performance.mark('trivia-progress');
  progress.attach(game);
  const started = game.start({ seed, adsFill });
  if (!started.ok) throw new Error(started.message);
  performance.mark('trivia-started');
  await faces;

  const modality = new Modality();
  const live = new LiveRegion($('live'));
  let view = null;
  let loop = null;
  const input = (run) => (...args) => {
    run(...args);
    loop.afterInput(view.draw());
  };
  const advert = new AdvertView($('advert'), {
    tap: input((x, y) => game.tap(x, y)), back: input(() => game.back()), modality, picture: game.advertPicture(),
  });
  const guide = new Guide(renderer, live, modality, () => advert.showing);
  // Another tab took the progress over, or the player quit: this game stops for good.
  const stopForGood = () => {
    end();
    game.pause(true);
    sound.pause(true);
  };
  const goodbye = new Goodbye($('goodbye'), { game, stop: stopForGood });
  view = new View({ game, renderer, advert, guide, notice: new NoticeBand($('stage')), sound, goodbye });
  let settle = () => {};
  loop = new FrameLoop(game, () => {
    const drew = view.draw();
    settle(true);
    return drew;
  }, (paused) => sound.pause(paused));
  const end = guardCalls(game, () => loop.stop());
  tab.onStop(stopForGood);

  fit();
  view.draw();
  // After the first picture, which gives the page the player's language.
  watchTurn({ game, loop });
  performance.mark('trivia-drawn');
  $('loading').hidden = true;
  loop.start();
  const hands = attachInput({
    stage: renderer.stage, renderer, game, advert,
    afterInput: () => loop.afterInput(view.draw()),
    firstGesture: () => sound.unlock(),
  });
  // The start's picture goes once the game shows its scene (or settles on
  // another), and what the player did on it is played to the game.
  if (picture) {
    settle = (framed) => {
      const ended = picture.drawn(view.scene, framed);
      if (!ended) return;
      settle = () => {};
      // The button the player had focused on the picture keeps the focus.
      const focused = ended.focused && renderer.element(ended.focused);
      if (focused) afterPaint(() => guide.restore(focused, view.focusNamed));
      // Once the frame that drew this is done.
      queueMicrotask(() => {
        for (const done of ended.inputs) {
          if (done.tap) hands.tapPath(done.tap);
          else if (done.key) hands.key(done.key);
          else hands.back();
        }
      });
    };
    settle(false);
  }
  keepStartScene(view, renderer, advert);

  // The music's and the clicks' bytes are fetched once the first picture is
  // up; they are decoded only after the first tap (sound.js).
  afterPaint(() => sound.preload(['sounds/music.wav', 'sounds/click.wav']));
  registerWorker();
  exposeHooks({ sound, live, view, loop, game, Renderer });
  performance.mark('trivia-interactive');
}

// The scene every start draws first (a returning player's menu) is kept as
// the next start's picture (picture.js): a moment after it last changed,
// and as the page goes.
function keepStartScene(view, renderer, advert) {
  const scene = view.scene;
  let timer = 0;
  let changed = true;  // since the picture was last kept
  const keep = () => {
    clearTimeout(timer);
    timer = 0;
    if (!changed || view.scene !== scene || advert.showing) return;
    keepPicture(renderer.stage, scene);
    changed = false;
  };
  view.onChange = () => {
    changed = true;
    if (view.scene === scene && !timer) timer = setTimeout(keep, 500);
  };
  timer = setTimeout(keep, 500);
  addEventListener('pagehide', keep);
  document.addEventListener('visibilitychange', () => document.hidden && keep());
}

start().catch(async (error) => {
  if (window.triviaEarly && window.triviaEarly.picture) window.triviaEarly.picture.drop();
  // A damaged copy of the module in the worker's cache is fetched again, and the page starts once more.
  if (await renewModule(error)) location.reload();
  else fail(`The game could not start: ${error.message || error}`);
});
