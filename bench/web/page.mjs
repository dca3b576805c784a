// The browser page's figures for `make bench`: chromium (Debian's, through
// playwright-core from tests/web) on the loopback address, a 360x640 touch
// phone, the CPU slowed 4x through the DevTools protocol where a target says
// so; medians of fresh loads, each in a new profile.
//
//   node bench/web/page.mjs [SITE] [LOADS]     (defaults: build-web/site, 9)
//
// Prints one table: each figure, its target and whether it is met.

import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, openGame, tap, waitFor, sel, SITE } from '../../tests/web/harness.mjs';
import { measureTap, nextQuestion } from './tap.mjs';

const loads = Number(process.argv[3] || 9);
const site = path.resolve(process.argv[2] || SITE);
process.env.TRIVIA_WEB_SITE = site;

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
const rows = [];
const row = (what, value, target, met) => rows.push([what, value, target, met === undefined ? '' : met ? 'met' : 'MISSED']);

async function slow(page, rate) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  return cdp;
}

// A menu on the first start: the language is already chosen.
async function withMenu(context) {
  await context.addInitScript(() => {
    if (!localStorage.getItem('trivia.dil')) localStorage.setItem('trivia.dil', '2');
  });
}

const interactiveMs = (page) => page.evaluate(async () => {
  while (!performance.getEntriesByName('trivia-interactive').length) await new Promise((r) => setTimeout(r, 5));
  return performance.getEntriesByName('trivia-interactive')[0].startTime;
});

async function firstStart() {
  const first = [], repeat = [];
  let bytes = null;
  for (let i = 0; i < loads; ++i) {
    const b = await launch({ site });
    try {
      await withMenu(b.context);
      const page = await b.context.newPage();
      const files = new Map();
      page.on('response', async (r) => {
        const u = new URL(r.url());
        // The music and clicks load after the first picture; the icons are the home screen's.
        if (u.pathname.startsWith('/sounds/') || u.pathname.startsWith('/icons/')) return;
        const file = path.join(site, u.pathname === '/' ? 'index.html' : decodeURIComponent(u.pathname));
        if (fs.existsSync(file)) files.set(u.pathname, zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length);
      });
      const cdp = await slow(page, 4);
      await page.goto(b.url);
      first.push(await interactiveMs(page));
      await waitFor(page, 'Canvas/Play');
      if (!bytes) bytes = [...files.values()].reduce((a, n) => a + n, 0);
      // The repeat visit, once the worker is active: served from its cache.
      await page.evaluate(async () => {
        const reg = await navigator.serviceWorker.ready;
        if (reg.active.state !== 'activated')
          await new Promise((r) => reg.active.addEventListener('statechange', () => reg.active.state === 'activated' && r()));
      });
      await page.reload();
      repeat.push(await interactiveMs(page));
      await cdp.detach();
    } finally {
      await b.close();
    }
  }
  row('first start: bytes gzipped (HTML, JS, CSS, wasm, images, font; not the icons)', kb(bytes), '<= 250 KB', bytes <= 250 * 1024);
  const music = fs.statSync(path.join(site, 'sounds/music.opus')).size;
  row('the music (sounds/music.opus)', kb(music), '<= 150 KB', music <= 150 * 1024);
  row(`navigation to an interactive menu, CPU x4 (median of ${loads})`, `${median(first).toFixed(0)} ms`, '<= 250 ms', median(first) <= 250);
  row(`repeat visit from the service worker, CPU x4 (median of ${loads})`, `${median(repeat).toFixed(0)} ms`, '<= 200 ms', median(repeat) <= 200);
}

// From the finger's touch to the frame painted with the answer's colour.
async function tapToColour() {
  const b = await launch({ site });
  try {
    await withMenu(b.context);
    const page = await openGame(b.context, b.url);
    await tap(page, 'Canvas/Play');
    await tap(page, 'Canvas/Levels');
    await tap(page, 'Canvas/Levels/Level1');
    const cdp = await slow(page, 4);
    const times = [];
    for (let i = 0; i < loads; ++i) {
      await waitFor(page, 'Canvas/SoruSistemi/A', { interactable: true });
      const measured = measureTap(page);
      await page.tap(sel('Canvas/SoruSistemi/A'));
      times.push(await measured);
      await nextQuestion(page);
    }
    await cdp.detach();
    row(`a tap to the answer's colour painted, CPU x4 (median of ${loads})`, `${median(times).toFixed(1)} ms`, '<= 50 ms', median(times) <= 50);
  } finally {
    await b.close();
  }
}

// DOM work for a frame that changed something: the survival clock shows tenths.
async function domWork() {
  const b = await launch({ site });
  try {
    await withMenu(b.context);
    const page = await openGame(b.context, b.url);
    await tap(page, 'Canvas/Play');
    await tap(page, 'Canvas/Survival');
    await waitFor(page, 'Canvas/SoruPanel/A');
    await page.evaluate(() => { window.trivia.domTimes.length = 0; });
    await page.waitForFunction(() => window.trivia.domTimes.length >= 100, null, { timeout: 60000 });
    const t = await page.evaluate(() => [...window.trivia.domTimes]);
    const p95 = [...t].sort((a, c) => a - c)[Math.floor(t.length * 0.95)];
    row(`DOM work for a changed frame, normal speed (median of ${t.length}; p95 ${p95.toFixed(3)} ms)`,
      `${median(t).toFixed(3)} ms`, '<= 1 ms', median(t) <= 1);
  } finally {
    await b.close();
  }
}

await firstStart();
await tapToColour();
await domWork();

const widths = [0, 1, 2, 3].map((i) => Math.max(...rows.map((r) => r[i].length), ['measure', 'value', 'target', ''][i].length));
const line = (r) => `| ${r.map((c, i) => c.padEnd(widths[i])).join(' | ')} |`;
console.log('\nThe page in chromium (loopback, 360x640 touch):');
console.log(line(['measure', 'value', 'target', '']));
console.log(`|${widths.map((w) => '-'.repeat(w + 2)).join('|')}|`);
for (const r of rows) console.log(line(r));
