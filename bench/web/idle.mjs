// The menu left alone, for `make bench` (bench/web/page.mjs): the main
// thread's time over 10 s of it at normal speed (the DevTools protocol's
// Performance metrics, TaskDuration), with the emblem pulsing and with
// reduced motion, and the animation frames the page asked for meanwhile.
// Fresh loads, the two alternating; each is measured once the page sleeps.

import { launch, openGame, countFrameRequests } from '../../tests/web/harness.mjs';

const SPAN_MS = 10000;

async function idleOnce(reducedMotion) {
  const b = await launch({ reducedMotion, viewport: { width: 390, height: 844 } });
  try {
    await countFrameRequests(b.context);
    const page = await openGame(b.context, b.url);
    await page.waitForFunction(() => window.trivia && window.trivia.asleep, null, { polling: 50, timeout: 30000 });
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const asked = () => page.evaluate(() => window.frameRequests);
    const [t0, r0] = [await busy(), await asked()];
    await new Promise((done) => setTimeout(done, SPAN_MS));
    const [t1, r1] = [await busy(), await asked()];
    return { seconds: t1 - t0, frames: r1 - r0 };
  } finally {
    await b.close();
  }
}

// Adds its rows through row(what, value, target, met).
export async function idleRows({ loads, row }) {
  const runs = { 'no-preference': [], reduce: [] };
  for (let i = 0; i < loads; ++i) for (const motion of Object.keys(runs)) runs[motion].push(await idleOnce(motion));
  const range = (v) => `${Math.min(...v).toFixed(3)} – ${Math.max(...v).toFixed(3)} s`;
  for (const [motion, said] of [['no-preference', 'the emblem pulsing'], ['reduce', 'reduced motion']]) {
    const seconds = runs[motion].map((r) => r.seconds);
    const frames = Math.max(...runs[motion].map((r) => r.frames));
    row(`main-thread time of the menu left alone 10 s, ${said}, CPU x1 (${loads} loads)`, range(seconds), '<= 0.05 s',
      Math.max(...seconds) <= 0.05);
    row(`animation frames asked for meanwhile, ${said}`, String(frames), '0', frames === 0);
  }
}
