import { launch, tap, stored, waitFor } from '../../tests/web/harness.mjs';
import { PHONE } from './floor.mjs';
const b = await launch({ site: process.argv[2], viewport: PHONE });
const page = await b.context.newPage();
const cdp = await page.context().newCDPSession(page);
await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
await page.goto(b.url);
await tap(page, 'Canvas/Languages/EN');
await stored(page, { dil: '2' });
await waitFor(page, 'Canvas/Play');
await page.evaluate(async () => {
  const reg = await navigator.serviceWorker.ready;
  if (reg.active.state !== 'activated') await new Promise((r) => reg.active.addEventListener('statechange', () => reg.active.state === 'activated' && r()));
});
const events = [];
cdp.on('Tracing.dataCollected', (d) => events.push(...d.value));
const done = new Promise((r) => cdp.once('Tracing.tracingComplete', r));
await cdp.send('Tracing.start', { traceConfig: { includedCategories: ['devtools.timeline', 'v8.execute', 'blink.user_timing', 'loading', 'navigation', 'disabled-by-default-devtools.timeline', 'ServiceWorker'] } });
await page.reload();
await page.waitForFunction(() => performance.getEntriesByName('trivia-interactive').length > 0);
await cdp.send('Tracing.end');
await done;
const starts = events.filter((e) => e.name === 'navigationStart').sort((a, b) => a.ts - b.ts);
const t0 = starts[starts.length - 1].ts;
const tid = events.filter((e) => e.name === 'ParseHTML').at(-1)?.tid;
for (const e of events.filter((e) => e.tid === tid && e.ph === 'X' && e.dur > 1500 && e.ts > t0 - 50000).sort((a, b) => a.ts - b.ts).slice(0, 60))
  console.log(((e.ts - t0) / 1000).toFixed(1).padStart(7), (e.dur / 1000).toFixed(1).padStart(6), e.name, JSON.stringify(e.args?.data?.url || e.args?.data?.type || e.args?.data?.functionName || '').slice(0, 80));
for (const e of events.filter((e) => (e.cat.includes('user_timing') || ['domInteractive', 'firstContentfulPaint', 'responseEnd', 'fetchStart', 'commitNavigationEnd'].includes(e.name)) && e.ts >= t0)) console.log('mark', ((e.ts - t0) / 1000).toFixed(1), e.name);
await b.close();
