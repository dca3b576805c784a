// Game time on the page: frames of 1/60 s run as real time passes (at most
// 1/3 s at once, as the window clamps a stall), each step drawn at once.
// Held (the page hidden, or a phone turned sideways: hold()), the page runs
// no game time, asks for no frames and tells `pause` (the music pauses); let
// go, both go on where they stopped.
//
// While the picture moves, game time runs in the browser's animation frames.
// Once a step changed nothing, the module says how long frames without input
// would change nothing (game.wake(): the next delayed call, an advert's load,
// or nothing timed at all) and the page sleeps that long: no animation frame,
// no timer, or one timer for the moment something is due. An animation frame
// asked for costs the browser a frame's whole round (style, paint, commit)
// even when nothing in it changed, and a menu or a question left alone is
// most of a game. The emblem's pulse needs no frame: the module leaves it to
// the page, which plays it on the compositor (render.js). Waking (the timer,
// or an input, which first runs the time slept through), the page runs the
// frames of the whole sleep at once: nothing happened in them but the clock,
// so game time is the same as if every frame had run. Where something may
// change in any frame the module cannot foresee (the survival clock, an
// advert's countdown), a still picture runs from a timer two frames at once
// (a change the game makes on its own shows at most a frame later; a tap's is
// drawn at once); the first step that changes something goes back to
// animation frames.

const FRAME = 1 / 60;
const MAX_STEP = 1 / 3;
const MAX_FRAMES = 100000;  // the most trivia_frames runs in one call
// After an input, a sleep this short (s) is not worth a timer that could
// fire before the browser paints the input's change: frames go on instead.
const QUIET = 2 * FRAME;

// Runs `fn` once the browser has painted the frame being made: work that
// would hold up a picture (a layout asked for by a focus move, making the
// audio context) waits behind it. Calls asked for before that paint run
// together, in order.
const waiting = [];
export function afterPaint(fn) {
  if (waiting.push(fn) > 1) return;
  requestAnimationFrame(() => setTimeout(() => {
    for (const f of waiting.splice(0)) f();
  }, 0));
}

export class FrameLoop {
  // game: the opened module (frames, pause, wake, and the inputs: tap,
  // tapPath, back, key). draw(): applies what changed and answers whether
  // anything did. pause(paused): game time stopped or goes on.
  constructor(game, draw, pause) {
    this.game = game;
    this.draw = draw;
    this.pause = pause;
    this.last = performance.now();
    this.owed = 0;          // game time due and not yet run, in seconds
    this.still = false;     // the last step changed nothing
    this.asleep = false;    // still, and nothing is due for `span` s of game time
    this.span = 0;
    this.timer = 0;         // the still or the waking timer, while one is set
    this.frame = 0;         // the animation frame asked for, while one is
    this.holds = new Set(document.hidden ? ['hidden'] : []);  // why game time stands still
    this.stopped = false;
    this.framesRun = 0;     // game frames run by the loop and by input, for the tests
    this.tick = this.tick.bind(this);
    this.timed = () => {
      this.timer = 0;
      this.tick(performance.now());
    };
    // An input lands at the game time it was made: a sleeping page first
    // runs the time it slept through (a tap may start something timed), and
    // then sleeps on for what the module says now, whether or not
    // afterInput follows (a key that is not the game's runs nothing).
    for (const name of ['tap', 'tapPath', 'back', 'key']) {
      const input = game[name];
      game[name] = (...args) => {
        const slept = this.asleep && !this.held && !this.stopped;
        if (slept) {
          clearTimeout(this.timer);
          this.timer = 0;
          this.run(performance.now());
        }
        const result = input(...args);
        if (slept) this.schedule();
        return result;
      };
    }
  }

  get held() {
    return this.holds.size > 0;
  }

  start() {
    if (this.held) this.game.pause(true);
    document.addEventListener('visibilitychange', () => this.hold('hidden', document.visibilityState === 'hidden'));
    // A page that goes for good (a reload, another address, the tab closed)
    // runs no more game time, not even the sleep it hides in, which would
    // change only a clock that nobody reads again. The browser tells it so
    // (pagehide) just before it hides. A page kept to come back to (the
    // back-forward cache) hides as any other.
    addEventListener('pagehide', (event) => event.persisted || this.stop());
    if (!this.held) this.ask();
  }

  // The module has ended (a fatal error): no more game time.
  stop() {
    this.stopped = true;
  }

  // Game seconds of the frames run and owed, the time slept through
  // included: a clock that runs while the page sleeps, but never past the
  // moment it wakes for until that step has run (for the tests).
  get clock() {
    const sleeping = this.asleep && !this.held ? Math.min(Math.max(0, (performance.now() - this.last) / 1000), this.span) : 0;
    return this.framesRun * FRAME + this.owed + sleeping;
  }

  // Holds game time for a reason (`why`: 'hidden', 'sideways') or lets it
  // go; it runs while no reason holds it.
  hold(why, on) {
    if (this.stopped) return;  // a game that ended stays paused, its music too
    const was = this.held;
    if (on) this.holds.add(why);
    else this.holds.delete(why);
    const held = this.held;
    if (held === was) return;
    if (held && this.asleep) this.run(performance.now());  // the time slept through ran before the hold
    this.game.pause(held);
    this.pause(held);
    this.last = performance.now();
    this.owed = 0;
    this.asleep = false;
    clearTimeout(this.timer);
    this.timer = 0;
    if (!held) this.ask();
  }

  // Game seconds due by `now`: real time since the last step, at most a
  // stall's 1/3 s beyond the sleep the module allowed.
  due(now) {
    return Math.min(Math.max(0, (now - this.last) / 1000), (this.asleep ? this.span : 0) + MAX_STEP);
  }

  // Runs the frames due by `now`.
  run(now) {
    this.owed += this.due(now);
    this.last = now;
    this.asleep = false;
    let n = Math.floor(this.owed / FRAME + 1e-6);
    this.owed -= n * FRAME;
    while (n > 0) {
      const ran = this.game.frames(Math.min(n, MAX_FRAMES));
      if (!ran) break;  // paused
      this.framesRun += ran;
      n -= ran;
    }
  }

  tick(now) {
    this.frame = 0;
    if (this.stopped) return;
    if (this.held) {
      this.last = now;
      return;  // let go, hold() asks for the next step
    }
    const from = this.framesRun;
    this.run(now);
    if (this.framesRun > from) this.still = !this.draw();
    this.schedule();
  }

  ask() {
    if (!this.frame) this.frame = requestAnimationFrame(this.tick);
  }

  // The next step: in the next animation frame while the picture moves; else
  // after what the module says, or not until an input.
  schedule(wake = this.still ? this.game.wake() : 0) {
    if (!this.still) return this.ask();
    if (wake === 0) {
      this.timer = setTimeout(this.timed, Math.max(1, (2 * FRAME - this.owed) * 1000));
      return;
    }
    this.asleep = true;
    this.span = wake;
    if (wake !== Infinity) this.timer = setTimeout(this.timed, Math.max(1, Math.ceil((wake - this.owed) * 1000)));
  }

  // After an input ran a frame of its own (a tap, a key, Back) and `changed`
  // says whether its picture changed. While the picture was still, the still
  // timer could fire before the browser paints that change and hold the
  // paint up by a step of game time: game time goes on instead in the
  // animation frame after the input's own (a tap mostly starts something
  // moving), so the input's frame carries only the input's change. An input
  // that changed nothing may still have started something timed: the module
  // is asked again how long the page may sleep. So is one whose change starts
  // nothing soon (an answer's colour, its panel half a second away): the
  // browser paints it without the loop, and frames asked for after it would
  // only run game time that changes nothing, in the way of that paint and of
  // the next input (at CPU x4, 3-5 ms a frame).
  afterInput(changed) {
    if (this.held) return;  // the module took no input
    this.owed = Math.max(0, this.owed - FRAME);
    this.framesRun += 1;
    if (!this.still || this.stopped) return;
    clearTimeout(this.timer);
    this.timer = 0;
    this.asleep = false;
    const wake = this.game.wake();
    if (!changed || wake > QUIET) {
      this.schedule(wake);
      return;
    }
    this.still = false;
    if (!this.frame) this.frame = requestAnimationFrame(() => {
      this.frame = requestAnimationFrame(this.tick);
    });
  }
}
