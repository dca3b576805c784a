// What the page's tests (tests/web) and make bench (bench/web) may look at,
// as window.trivia, and nothing else of the page:
//   sound      the Sound player: state() says what it fetched, plays and loops
//   live       the live region (it keeps only what it says now)
//   domTimes   ms of DOM work for each drawn change list (the last 600)
//   Renderer   the renderer's class, to draw texts off the stage
//   framesRun  game frames run so far (a count to wait on, not a clock)
//   still      whether the picture stands still (game time runs from the timer)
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
    get still() {
      return loop.still;
    },
    command: (line) => game.command(line).text,
  });
}
