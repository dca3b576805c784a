// What the page's tests (tests/web) and make bench (bench/web) may look at,
// as window.trivia, and nothing else of the page:
//   sound      the Sound player: state() says what it fetched, plays and loops
//   live       the live region (it keeps only what it says now)
//   domTimes   ms of DOM work for each drawn change list (the last 600)
//   Renderer   the renderer's class, to draw texts off the stage
//   framesRun  game frames run so far (a count to wait on, not a clock)
//   clock      game seconds run, owed and slept through: runs while the page
//              sleeps, never past a moment it wakes for before that step ran
//   still      whether the picture stands still (no animation frames)
//   asleep     still, and the module said nothing is due for a while (or at
//              all): the page runs no game time until then or an input
//   command    one line of the driver protocol, answered as the driver does
//              (e.g. 'ads': what each advert is doing); only for looking
export function exposeHooks({ sound, live, view, loop, game, Renderer }) {
  window.trivia = Object.freeze({
    sound,
    live,
    domTimes: view.domTimes,
    Renderer,
    get framesRun() {
      return loop.framesRun;
    },
    get clock() {
      return loop.clock;
    },
    get still() {
      return loop.still;
    },
    get asleep() {
      return loop.asleep;
    },
    command: (line) => game.command(line).text,
  });
}
