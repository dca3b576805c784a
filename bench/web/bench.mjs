// The module's figures for `make bench`, one "key value" a line:
//   size_raw, size_gzip            bytes of site/trivia.wasm
//   startup_ms                     node's start to the first answer of trivia-node (median)
//   instantiate_ms                 compile + instantiate + start inside one node (median)
//   start_ms, start_first_ms       trivia_start alone: median, and the process's first
//   frame_us.<scene>               the game's work in one frame of each scene, under node
//   changes_us.<scene>             what the page pays per step of each scene, settled: one
//                                  frame and its change list (frames(1) + changes(), parsed)
//
//   node bench.mjs <build-web>
import fs from 'node:fs';
import zlib from 'node:zlib';
import { spawnSync } from 'node:child_process';
import { openTrivia } from '../../frontends/web/js/trivia.js';

const dir = process.argv[2];
const wasm = fs.readFileSync(`${dir}/site/trivia.wasm`);
console.log(`size_raw ${wasm.length}`);
console.log(`size_gzip ${zlib.gzipSync(wasm, { level: 9 }).length}`);

const median = (v) => v.sort((a, b) => a - b)[Math.floor(v.length / 2)];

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

const store = () => {
  const kv = new Map([['dil', '2'], ['level', '1']]);
  return { get: (k) => kv.get(k) ?? null, set: (k, v) => kv.set(k, v) };
};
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

// As the native bench: load the scene, let it settle, then time plain frames
// (the driver's `frames`: the engine's frame and nothing of the page's).
const frames = 20000;
for (let scene = 0; scene < 7; ++scene) {
  const g = await openTrivia(wasm, { store: store(), write: () => {} });
  g.start({ seed: 1n });
  g.command(`load ${scene}`);
  g.frames(120);
  const samples = [];
  for (let k = 0; k < 5; ++k) {
    const t0 = process.hrtime.bigint();
    g.command(`frames ${frames}`);
    samples.push(Number(process.hrtime.bigint() - t0) / 1e3 / frames);
  }
  console.log(`frame_us.${scene} ${median(samples).toFixed(3)}`);
}

// The page's step once a scene has settled: one frame, then the change list
// it reads after every step (mostly nothing, or the few nodes that moved).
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
