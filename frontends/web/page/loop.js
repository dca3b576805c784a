// Game time on the page: frames of 1/60 s run as real time passes (at most
// 1/3 s at once, as the window clamps a stall), each step drawn at once.
// Held (the page hidden, or a phone turned sideways: hold()), the page runs
// no game time, asks for no frames and tells `pause` (the music pauses); let
// go, both go on where they stopped.
//
// While the picture moves, game time runs in the browser's animation frames.
// Once a step changed nothing, the next one runs from a timer: an animation
// frame asked for costs the browser a frame's whole round (style, paint,
// commit) even when nothing in it changed, and a question left alone is most
// of a game (an idle question at CPU x4: about 3 ms of the main thread in
// 16.7 instead of 15). While still, the timer runs two frames at once (a
// change the game makes on its own shows at most a frame later; a tap's is
// drawn at once); the first step that changes something goes back to
// animation frames. Game time is the same either way.

const FRAME = 1 / 60;
const MAX_STEP = 1 / 3;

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
  // game: the opened module (frames, pause). draw(): applies what changed
  // and answers whether anything did. pause(paused): game time stopped or goes on.
  constructor(game, draw, pause) {
    this.game = game;
    this.draw = draw;
    this.pause = pause;
    this.last = performance.now();
    this.owed = 0;          // game time due and not yet run, in seconds
    this.still = false;     // the last step changed nothing
    this.timer = 0;         // the still timer, while one is set
    this.holds = new Set(document.hidden ? ['hidden'] : []);  // why game time stands still
    this.asleep = false;    // held, the loop asked for no next step
    this.stopped = false;
    this.framesRun = 0;     // game frames run by the loop and by input, for the tests
    this.tick = this.tick.bind(this);
    this.timed = () => {
      this.timer = 0;
      this.tick(performance.now());
    };
  }

  get held() {
    return this.holds.size > 0;
  }

  start() {
    if (this.held) this.game.pause(true);
    document.addEventListener('visibilitychange', () => this.hold('hidden', document.visibilityState === 'hidden'));
    requestAnimationFrame(this.tick);
  }

  // The module has ended (a fatal error): no more game time.
  stop() {
    this.stopped = true;
  }

  // Holds game time for a reason (`why`: 'hidden', 'sideways') or lets it
  // go; it runs while no reason holds it.
  hold(why, on) {
    if (this.stopped) return;  // a game that ended stays paused, its music too
    const was = this.held;
    if (on) this.holds.add(why);
    else this.holds.delete(why);
    if (this.held === was) return;
    this.game.pause(this.held);
    this.pause(this.held);
    this.last = performance.now();
    this.owed = 0;
    if (!this.held && this.asleep) {
      this.asleep = false;
      requestAnimationFrame(this.tick);
    }
  }

  tick(now) {
    const dt = Math.min(MAX_STEP, Math.max(0, (now - this.last) / 1000));
    this.last = now;
    if (this.stopped) return;
    if (this.held) {
      this.asleep = true;
      return;
    }
    this.owed += dt;
    const n = Math.floor(this.owed / FRAME + 1e-6);
    if (n > 0) {
      this.owed -= n * FRAME;
      this.framesRun += this.game.frames(n);
      this.still = !this.draw();
    }
    if (this.still) this.timer = setTimeout(this.timed, Math.max(1, (2 * FRAME - this.owed) * 1000));
    else requestAnimationFrame(this.tick);
  }

  // After an input ran a frame of its own (a tap, a key, Back) and `changed`
  // says whether its picture changed. While the picture was still, the still
  // timer could fire before the browser paints that change and hold the
  // paint up by a step of game time: game time goes on instead in the
  // animation frame after the input's own (a tap mostly starts something
  // moving), so the input's frame carries only the input's change.
  afterInput(changed) {
    if (this.held) return;  // the module took no input
    this.owed = Math.max(0, this.owed - FRAME);
    this.framesRun += 1;
    if (!changed || !this.still || !this.timer) return;
    clearTimeout(this.timer);
    this.timer = 0;
    this.still = false;
    requestAnimationFrame(() => requestAnimationFrame(this.tick));
  }
}
