// The module's figures for `make bench`, one "key value" a line:
//   size_raw, size_gzip            bytes of trivia.wasm (the site's copy is the same module)
//   startup_ms                     node's start to the first answer of trivia-node (median)
//   instantiate_ms                 compile + instantiate + start inside one node (median)
//   start_ms, start_first_ms       trivia_start alone: median, and the process's first
//   frame_us.<scene>               the game's work in one frame of each scene, under node
//   changes_us.<scene>             what the page pays per step of each scene, settled: one
//                                  frame and its change list (frames(1) + changes(), parsed)
//
//   node bench.mjs <build-web> [--frames-only]   (--frames-only: the frame_us rows alone)
//   node bench.mjs <build-web> --serve
//
// --serve is trivia_bench --frames-only's other half: once warm it prints
// "ready", then answers each line "<scene>" with one timed run of that
// scene's game (microseconds per frame), so that native runs and the
// module's can alternate one by one.
import fs from 'node:fs';
import zlib from 'node:zlib';
import { spawnSync } from 'node:child_process';
import { openTrivia } from '../../frontends/web/js/trivia.js';

const dir = process.argv[2];
const serve = process.argv.includes('--serve');
const framesOnly = serve || process.argv.includes('--frames-only');
const wasm = fs.readFileSync(`${dir}/trivia.wasm`);
// The player of bench/game/GameBench.cpp's makeHost: a language chosen,
// level 1 picked, two levels open, gold to spare; so no scene sends the game
// elsewhere when it starts, and both builds play the same scenes.
const store = () => {
  const kv = new Map([['dil', '2'], ['level', '1'], ['acikLeveller', '2'], ['altin', '100000']]);
  return { get: (k) => kv.get(k) ?? null, set: (k, v) => kv.set(k, v) };
};
const median = (v) => v.sort((a, b) => a - b)[Math.floor(v.length / 2)];

// The module's size and its start-up.
async function startRows() {
  console.log(`size_raw ${wasm.length}`);
  console.log(`size_gzip ${zlib.gzipSync(wasm, { level: 9 }).length}`);

  // A whole trivia-node process, started and asked one thing.
  const runs = [];
  for (let i = 0; i < 11; ++i) {
    const t0 = process.hrtime.bigint();
    const r = spawnSync(`${dir}/trivia-node`, ['--driver', '--data-dir', fs.mkdtempSync('/tmp/trivia-bench-')], {
      input: 'scene\nquit\n',
    });
    const ms = Number(process.hrtime.bigint() - t0) / 1e6;
    if (r.status !== 0) throw new Error(`trivia-node failed: ${r.stderr}`);
    if (i > 0) runs.push(ms);
  }
  console.log(`startup_ms ${median(runs).toFixed(1)}`);

  const inside = [];
  const starts = [];
  let game = null;
  for (let i = 0; i < 11; ++i) {
    const t0 = process.hrtime.bigint();
    game = await openTrivia(wasm, { store: store(), write: () => {} });
    const t1 = process.hrtime.bigint();
    game.start({ seed: 1n });
    const t2 = process.hrtime.bigint();
    inside.push(Number(t2 - t0) / 1e6);
    starts.push(Number(t2 - t1) / 1e6);
  }
  // The first start runs code the engine has not compiled yet, as a page's
  // only start does; the later ones run it compiled and warmed.
  console.log(`start_first_ms ${starts[0].toFixed(2)}`);
  console.log(`instantiate_ms ${median(inside).toFixed(2)}`);
  console.log(`start_ms ${median(starts).toFixed(2)}`);
}
if (!framesOnly) await startRows();

// As the native bench (GameBench.cpp's frameWork), frame for frame: the game
// starts and runs one frame, the scene loads and settles for 120 frames, then
// five runs of 20,000 plain frames (the driver's `frames`: the engine's frame
// and nothing of the page's), each timed whole; the median run per frame.
const settle = 120;
const frames = 20000;
const timedRuns = 5;
const leadIn = 2000;
// One compiled module for every scene: code that V8 has optimised for one
// scene stays optimised for the next, as native code is from the start.
const compiled = new WebAssembly.Module(wasm);
const settled = async (scene) => {
  const g = await openTrivia(compiled, { store: store(), write: () => {} });
  g.start({ seed: 1n });
  g.command('frames 1');
  g.command(`load ${scene}`);
  g.command(`frames ${settle}`);
  return g;
};
// V8 first runs a function as its baseline compiler makes it, and optimises
// it once it has run a while, in the background; a loop already running keeps
// the old code. Every scene is played once untimed, so the timed runs find
// the frame's code optimised, as native code is from the start.
for (let scene = 0; scene < 7; ++scene) {
  const g = await settled(scene);
  for (let k = 0; k < timedRuns; ++k) g.command(`frames ${frames}`);
}
const timedRun = (g) => {
  g.command(`frames ${leadIn}`);
  const t0 = process.hrtime.bigint();
  g.command(`frames ${frames}`);
  return Number(process.hrtime.bigint() - t0) / 1e3 / frames;
};
if (serve) {
  const games = [];
  for (let scene = 0; scene < 7; ++scene) games.push(await settled(scene));
  console.log('ready');
  const { createInterface } = await import('node:readline');
  for await (const line of createInterface({ input: process.stdin })) {
    const g = games[Number(line)];
    console.log(g ? timedRun(g).toFixed(5) : 'error: no such scene');
  }
  process.exit(0);
}
for (let scene = 0; scene < 7; ++scene) {
  const g = await settled(scene);
  const samples = [];
  for (let k = 0; k < timedRuns; ++k) samples.push(timedRun(g));
  console.log(`frame_us.${scene} ${median(samples).toFixed(4)}`);
}

// The page's step once a scene has settled: one frame, then the change list
// it reads after every step (mostly nothing, or the few nodes that moved).
async function changesRows() {
  const steps = 2000;
  for (let scene = 0; scene < 7; ++scene) {
    const g = await openTrivia(wasm, { store: store(), write: () => {} });
    g.start({ seed: 1n });
    g.command(`load ${scene}`);
    g.frames(120);
    g.changes();
    const samples = [];
    for (let k = 0; k < 7; ++k) {
      const t0 = process.hrtime.bigint();
      for (let i = 0; i < steps; ++i) {
        g.frames(1);
        g.changes();
      }
      samples.push(Number(process.hrtime.bigint() - t0) / 1e3 / steps);
    }
    console.log(`changes_us.${scene} ${median(samples).toFixed(3)}`);
  }
}
if (!framesOnly) await changesRows();
