// Where the page's start spends its time: the median of each step, on a
// first start (the language choice) and on a repeat visit (the menu) served
// by the service worker, as a player makes them (floor.mjs), at normal
// speed and with the CPU slowed 4x, from the marks the page sets as it starts
// (ms from the navigation's start):
//   head      the page's first script runs (the document committed and parsed so far)
//   picture   the start's picture shown (picture.js), before the module is ready
//   script    the page's script (main.js and its modules) runs
//   compiled  the module compiled (asked for by the head's script)
//   instantiated, progress (the stored progress loaded, this tab's to play), started (trivia_start), drawn (the first draw), interactive
//   clickable the first frame with a button to tap (floor.mjs)
// A blank page's first script is timed the same way, for the floor that the
// browser and the test harness set before any page script runs; and the
// floor page (floor/index.html) to its first clickable button.
//
//   node bench/web/start.mjs [SITE] [LOADS]     (defaults: build-web/site, 5)

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { SITE } from '../../tests/web/harness.mjs';
import { AS_A_PLAYER, FLOOR, visit } from './floor.mjs';

const site = path.resolve(process.argv[2] || SITE);
const loads = Number(process.argv[3] || 5);
const STEPS = ['head', 'picture', 'script', 'compiled', 'instantiated', 'progress', 'started', 'drawn', 'interactive', 'clickable'];
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

const marks = (page, names) => page.evaluate(async (names) => {
  const at = (n) => performance.getEntriesByName(n)[0];
  // The start's picture may be clickable before the game is ready: both are waited for.
  while (!names.every((n) => at(n) || n === 'trivia-picture')) await new Promise((r) => setTimeout(r, 5));
  return names.map((n) => (at(n) ? at(n).startTime : NaN));
}, names);

async function run(root, rate, names, options) {
  const first = [], repeat = [];
  for (let i = 0; i < loads; ++i) {
    const v = await visit(root, { rate, ...options, then: (page) => marks(page, names) });
    first.push(v.firstMore);
    repeat.push(v.repeatMore);
  }
  const medians = (rows) => names.map((_, k) => median(rows.map((r) => r[k])));
  return { first: medians(first), repeat: medians(repeat) };
}

// A page whose one script marks its start: the floor under the first script
// (its button is for visit()'s wait).
const blank = fs.mkdtempSync(path.join(os.tmpdir(), 'trivia-blank-'));
fs.writeFileSync(path.join(blank, 'index.html'),
  '<!doctype html><html lang="en"><head><meta charset="utf-8"><title>blank</title>' +
  '<script>performance.mark("trivia-head")</script></head><body><button>blank</button></body></html>');
fs.writeFileSync(path.join(blank, 'trivia.wasm'), '');

const names = STEPS.map((s) => (s === 'clickable' ? 'bench-clickable' : `trivia-${s}`));
const out = [];
try {
  for (const rate of [1, 4]) {
    const game = await run(site, rate, names, AS_A_PLAYER);
    const empty = await run(blank, rate, ['trivia-head']);
    const floor = await run(FLOOR, rate, ['bench-clickable']);
    const only = (k, v) => STEPS.map((_, i) => (i === k ? v : NaN));
    out.push([`x${rate} first start`, ...game.first]);
    out.push([`x${rate} repeat visit`, ...game.repeat]);
    out.push([`x${rate} blank page`, ...only(0, empty.first[0])]);
    out.push([`x${rate} floor page`, ...only(STEPS.length - 1, floor.first[0])]);
    out.push([`x${rate} floor, again`, ...only(STEPS.length - 1, floor.repeat[0])]);
  }
} finally {
  fs.rmSync(blank, { recursive: true, force: true });
}

console.log(`\nThe page's start, medians of ${loads} fresh loads (ms from the navigation's start):`);
const header = ['', ...STEPS];
const cell = (v) => (typeof v === 'string' ? v : Number.isNaN(v) ? '' : v.toFixed(0));
const widths = header.map((h, i) => Math.max(h.length, ...out.map((r) => cell(r[i]).length)));
const line = (r) => `| ${r.map((c, i) => cell(c).padEnd(widths[i])).join(' | ')} |`;
console.log(line(header));
console.log(`|${widths.map((w) => '-'.repeat(w + 2)).join('|')}|`);
for (const r of out) console.log(line(r));
