// The browser page's figures for `make bench`: chromium (Debian's, through
// playwright-core from tests/web) on the loopback address, a 360x640 touch
// phone (390x844 for the start), the CPU slowed 4x through the DevTools
// protocol where a target says so; medians of fresh loads, each in a new
// profile. The start and the tap are timed in turns with the floor page
// (floor.mjs) and held to it as ratios.
//
//   node bench/web/page.mjs [--only ROW] [SITE] [LOADS]     (defaults: build-web/site, 9)
//
// Prints one table: each figure, its target and whether it is met. `--only`
// measures one group of rows: start, tap, store, dom or idle.

import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, openGame, tap, waitFor, sel, until, drawnIndices, correctLetter, afterAnswer, SITE } from '../../tests/web/harness.mjs';
import { measureTap, measureColourTap, nextQuestion } from './tap.mjs';
import { AS_A_PLAYER, FLOOR, staticMenu, visit } from './floor.mjs';
import { siteFile } from '../../tools/web/names.mjs';
import { idleRows } from './idle.mjs';

const args = process.argv.slice(2);
const onlyAt = args.indexOf('--only');
const only = onlyAt < 0 ? null : args.splice(onlyAt, 2)[1];
const loads = Number(args[1] || 9);
const site = path.resolve(args[0] || SITE);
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

// How long the start waited for the stored progress once the module was
// ready (the store loads while it compiles).
const storeWaitMs = (page) => page.evaluate(async () => {
  const at = (name) => performance.getEntriesByName(name)[0]?.startTime;
  while (at('trivia-interactive') === undefined) await new Promise((r) => setTimeout(r, 5));
  return at('trivia-progress') - at('trivia-instantiated');
});

// Bytes of a first start, gzipped: the files the page fetched before its menu.
function countBytes(page) {
  const files = new Map();
  page.on('response', async (r) => {
    const u = new URL(r.url());
    // The music and clicks load after the first picture; the icons are the home screen's.
    if (u.pathname.startsWith('/sounds/') || u.pathname.startsWith('/icons/')) return;
    const file = path.join(site, u.pathname === '/' ? 'index.html' : decodeURIComponent(u.pathname));
    if (fs.existsSync(file)) files.set(u.pathname, zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length);
  });
  return () => [...files.values()].reduce((a, n) => a + n, 0);
}

const ratio = (game, floor) => `${(game / floor).toFixed(2)}x`;

// The game's start and the floor's, in turns (which goes first alternates,
// so a busy moment of the machine falls on both alike): the first clickable
// button on a first visit and on a repeat visit, CPU x4, as a new player
// makes them (floor.mjs). The game's menu as a static page takes its turn
// too: its repeat visit is what the game's look costs with no script.
async function firstStart() {
  const game = { first: [], repeat: [], anew: [] }, floor = { first: [], repeat: [], anew: [] };
  const storeWait = [];
  let bytes = null;
  const playGame = async () => {
    let counted = null;
    const v = await visit(site, {
      ...AS_A_PLAYER,
      prepare: async (context) => {
        context.on('page', (page) => { counted = counted || countBytes(page); });
      },
      then: async (page) => {
        storeWait.push(await storeWaitMs(page));
        if (bytes === null && counted) bytes = counted();
      },
    });
    for (const key of Object.keys(game)) game[key].push(v[key]);
  };
  const playFloor = async () => {
    const v = await visit(FLOOR);
    for (const key of Object.keys(floor)) floor[key].push(v[key]);
  };
  const menu = await staticMenu(site), look = [];
  const playLook = async () => look.push((await visit(menu)).repeat);
  try {
    for (let i = 0; i < loads; ++i) {
      const turn = [playGame, playFloor, playLook];
      for (const play of i % 2 ? turn.reverse() : turn) await play();
    }
  } finally {
    fs.rmSync(menu, { recursive: true, force: true });
  }
  row('first start: bytes gzipped (HTML, JS, CSS, wasm, images, font; not the icons)', kb(bytes), '<= 250 KB', bytes <= 250 * 1024);
  const music = fs.statSync(path.join(site, siteFile(site, 'sounds/music.opus'))).size;
  row('the music (sounds/music.opus)', kb(music), '<= 150 KB', music <= 150 * 1024);
  for (const [what, key, target] of [['first visit', 'first', 1.5], ['repeat visit (service worker), a reload', 'repeat', 1.3],
    ['the same, in a new tab once the first has closed', 'anew']]) {
    const g = median(game[key]), f = median(floor[key]);
    row(`${what}: navigation to the first clickable button, CPU x4, 390x844 (medians of ${loads}, game vs the floor page)`,
      `${g.toFixed(0)} vs ${f.toFixed(0)} ms = ${ratio(g, f)}`, target ? `<= ${target}x` : '', target ? g / f <= target : undefined);
  }
  const l = median(look), f = median(floor.repeat);
  row(`repeat visit of the game's look alone: its menu as a static page, no script, no worker, vs the floor page (medians of ${loads})`,
    `${l.toFixed(0)} vs ${f.toFixed(0)} ms = ${ratio(l, f)}`, '', undefined);
  const waits = [...storeWait].sort((x, y) => x - y);
  row(`the start's wait for the stored progress once the module is ready, CPU x4 (median of ${waits.length}; most ${waits.at(-1).toFixed(1)} ms)`,
    `${median(waits).toFixed(1)} ms`, '<= 1 ms (loads while the module compiles)', median(waits) <= 1);
}

// Level 1's first question on the menu's first start, the CPU slowed 4x.
async function slowLevel(b) {
  await withMenu(b.context);
  const page = await openGame(b.context, b.url);
  await tap(page, 'Canvas/Play');
  await tap(page, 'Canvas/Levels');
  await tap(page, 'Canvas/Levels/Level1');
  return { page, cdp: await slow(page, 4) };
}

// From a change of the progress to its strict transaction committed
// (storage.js's "trivia-store-write" measures): every write of a level of
// right answers, CPU x4.
async function storeWrites() {
  const b = await launch({ site });
  try {
    const { page, cdp } = await slowLevel(b);
    await page.evaluate(() => performance.clearMeasures('trivia-store-write'));
    for (let q = 0; q < 15; ++q) {
      await until(() => drawnIndices(page).length > q, 20000);
      await tap(page, `Canvas/SoruSistemi/${correctLetter(drawnIndices(page)[q])}`, { interactable: true });
      if ((await afterAnswer(page, ['Canvas/DogruPanel', 'Canvas/BittiPanel'])) === 'Canvas/DogruPanel')
        await tap(page, 'Canvas/DogruPanel/Devam');
    }
    await page.waitForFunction(() => performance.getEntriesByName('trivia-store-write').length >= 30, null, { timeout: 20000 });
    const t = await page.evaluate(() => performance.getEntriesByName('trivia-store-write').map((m) => m.duration));
    await cdp.detach();
    const sorted = [...t].sort((x, y) => x - y);
    const p99 = sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.99))];
    row(`the page's store write, change to strict commit, CPU x4 (median of ${t.length}; p99 ${p99.toFixed(1)} ms)`,
      `${median(t).toFixed(1)} ms`, '', undefined);
  } finally {
    await b.close();
  }
}

// From the finger's touch to the frame painted with the answer's colour, on
// the game's level question and on the floor page's first button, in turns.
async function tapToColour() {
  const b = await launch({ site });
  const f = await launch({ site: FLOOR });
  try {
    const { page, cdp } = await slowLevel(b);
    const floorPage = await f.context.newPage();
    const floorCdp = await slow(floorPage, 4);
    await floorPage.goto(f.url);
    const game = [], withAdvert = [], floor = [];
    while (game.length < loads) {
      await waitFor(page, 'Canvas/SoruSistemi/A', { interactable: true });
      const measured = measureTap(page);
      await page.tap(sel('Canvas/SoruSistemi/A'));
      const ms = await measured;
      // Some answers also bring up an interstitial advert, in the same frame
      // (advert.js says why): that frame draws the advert too, and is counted apart.
      (await page.$eval('#advert', (el) => el.open) ? withAdvert : game).push(ms);
      await nextQuestion(page);

      // The floor's button shows its colour while it has the focus: taken away, it is back.
      await floorPage.evaluate(() => document.activeElement && document.activeElement.blur());
      const tapped = measureColourTap(floorPage, 'button');
      await floorPage.tap('button');
      floor.push(await tapped);
    }
    await cdp.detach();
    await floorCdp.detach();
    const g = median(game), fl = median(floor);
    row(`a tap to the answer's colour painted, CPU x4 (medians of ${loads} game taps that opened no advert, and ${floor.length} on the floor page)`,
      `${g.toFixed(1)} vs ${fl.toFixed(1)} ms = ${ratio(g, fl)}`, '<= 1.3x', g / fl <= 1.3);
    if (withAdvert.length) {
      row(`the same, the ${withAdvert.length} game taps whose answer opened an interstitial advert (median)`,
        `${median(withAdvert).toFixed(1)} ms`, '', undefined);
    }
  } finally {
    await b.close();
    await f.close();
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

const groups = {
  start: firstStart,
  tap: tapToColour,
  store: storeWrites,
  dom: domWork,
  idle: () => idleRows({ loads: Math.min(loads, 5), row }),
};
if (only !== null && !(only in groups)) throw new Error(`--only takes one of ${Object.keys(groups).join(', ')}, not ${only}`);
for (const [name, measure] of Object.entries(groups)) if (only === null || only === name) await measure();

const widths = [0, 1, 2, 3].map((i) => Math.max(...rows.map((r) => r[i].length), ['measure', 'value', 'target', ''][i].length));
const line = (r) => `| ${r.map((c, i) => c.padEnd(widths[i])).join(' | ')} |`;
console.log('\nThe page in chromium (loopback, a 360x640 touch phone; 390x844 for the start):');
console.log(line(['measure', 'value', 'target', '']));
console.log(`|${widths.map((w) => '-'.repeat(w + 2)).join('|')}|`);
for (const r of rows) console.log(line(r));
