// Where the page's main thread goes between taps, CPU slowed 4x: the menu
// (its emblem pulses), a level question left alone (nothing moves) and a
// survival run (its clock counts tenths). For each,
// a DevTools timeline trace of SECONDS s gives the main thread's busy ms in
// each 1/60 s by kind (script, style, layout, paint and the rest, garbage
// collection), and how many animation frames the page asked for. Medians of
// RUNS fresh browsers.
//
//   node bench/web/frame.mjs [SITE] [RUNS] [SECONDS]   (defaults: build-web/site, 3, 3)

import path from 'node:path';
import { launch, openGame, tap, waitFor, SITE } from '../../tests/web/harness.mjs';

const site = path.resolve(process.argv[2] || SITE);
const runs = Number(process.argv[3] || 3);
const seconds = Number(process.argv[4] || 3);
process.env.TRIVIA_WEB_SITE = site;
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

const KINDS = {
  script: ['FunctionCall', 'EvaluateScript', 'v8.compile', 'TimerFire', 'FireAnimationFrame', 'EventDispatch', 'v8.callFunction'],
  style: ['UpdateLayoutTree', 'RecalculateStyles', 'ScheduleStyleRecalculation'],
  layout: ['Layout', 'UpdateLayerTree', 'PrePaint', 'Layerize'],
  paint: ['Paint', 'PaintImage', 'RasterTask', 'CompositeLayers', 'Commit', 'UpdateLayer'],
  gc: ['MinorGC', 'MajorGC', 'V8.GC_SCAVENGER', 'BlinkGC.AtomicPhase', 'V8.GCScavenger', 'V8.GC_MC_BACKGROUND_MARKING'],
};

// Self time of complete events on the renderer's main thread, by name.
function mainThreadTimes(events) {
  const main = events.find((e) => e.name === 'thread_name' && e.args && e.args.name === 'CrRendererMain');
  if (!main) return { byName: new Map(), frames: 0, busy: 0 };
  const mine = events.filter((e) => e.pid === main.pid && e.tid === main.tid && (e.ph === 'X' || e.ph === 'B' || e.ph === 'E'));
  // Turn B/E into X, then compute self time by nesting.
  const spans = [];
  const open = [];
  for (const e of mine.sort((a, b) => a.ts - b.ts)) {
    if (e.ph === 'X') spans.push({ name: e.name, ts: e.ts, end: e.ts + (e.dur || 0) });
    else if (e.ph === 'B') open.push(e);
    else if (e.ph === 'E' && open.length) {
      const b = open.pop();
      spans.push({ name: b.name, ts: b.ts, end: e.ts });
    }
  }
  spans.sort((a, b) => a.ts - b.ts || b.end - a.end);
  const byName = new Map();
  const stack = [];
  let busy = 0;
  for (const s of spans) {
    while (stack.length && stack[stack.length - 1].end <= s.ts) stack.pop();
    const up = stack[stack.length - 1];
    if (up) up.child += Math.min(s.end, up.end) - s.ts;
    else if (s.name === 'ThreadControllerImpl::RunTask' || s.name === 'RunTask') busy += s.end - s.ts;
    s.child = 0;
    stack.push(s);
  }
  for (const s of spans) byName.set(s.name, (byName.get(s.name) || 0) + (s.end - s.ts - s.child));
  const frames = spans.filter((s) => s.name === 'FireAnimationFrame').length;
  return { byName, frames, busy };
}

async function trace(page, cdp) {
  const events = [];
  cdp.on('Tracing.dataCollected', ({ value }) => events.push(...value));
  const done = new Promise((r) => cdp.once('Tracing.tracingComplete', r));
  await cdp.send('Tracing.start', {
    transferMode: 'ReportEvents',
    traceConfig: {
      includedCategories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.execute',
        'blink', 'toplevel', 'disabled-by-default-v8.gc', '__metadata'],
    },
  });
  await new Promise((r) => setTimeout(r, seconds * 1000));
  await cdp.send('Tracing.end');
  await done;
  return mainThreadTimes(events);
}

function summary({ byName, frames, busy }) {
  // Per 1/60 s of the trace, whether the page asked for an animation frame or not.
  const per = (ms) => ms / (seconds * 60);
  const out = { animationFrames: frames / seconds, busy: per(busy / 1000) };
  const counted = new Set();
  for (const [kind, names] of Object.entries(KINDS)) {
    let t = 0;
    for (const n of names) if (byName.has(n)) (t += byName.get(n)), counted.add(n);
    out[kind] = per(t / 1000);
  }
  const rest = [...byName].filter(([n]) => !counted.has(n) && n !== 'ThreadControllerImpl::RunTask' && n !== 'RunTask')
    .sort((a, b) => b[1] - a[1]).slice(0, 8);
  out.top = rest.map(([n, us]) => `${n} ${per(us / 1000).toFixed(2)}`).join(', ');
  return out;
}

async function one(scene) {
  const b = await launch({ site });
  try {
    await b.context.addInitScript(() => {
      if (!localStorage.getItem('trivia.dil')) localStorage.setItem('trivia.dil', '2');
    });
    const page = await openGame(b.context, b.url);
    if (scene === 'menu') await waitFor(page, 'Animasyon');
    else await tap(page, 'Canvas/Play');
    if (scene === 'level') {
      await tap(page, 'Canvas/Levels');
      await tap(page, 'Canvas/Levels/Level1');
      await waitFor(page, 'Canvas/SoruSistemi/A', { interactable: true });
    } else if (scene === 'survival') {
      await tap(page, 'Canvas/Survival');
      await waitFor(page, 'Canvas/SoruPanel/A', { interactable: true });
    }
    await new Promise((r) => setTimeout(r, 1000));
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const t = await trace(page, cdp);
    await cdp.detach();
    return summary(t);
  } finally {
    await b.close();
  }
}

for (const scene of ['menu', 'level', 'survival']) {
  const all = [];
  for (let i = 0; i < runs; ++i) all.push(await one(scene));
  const keys = Object.keys(all[0]).filter((k) => k !== 'top');
  console.log(`\n${scene}, CPU x4, ms per 1/60 s (median of ${runs} runs of ${seconds} s):`);
  for (const k of keys) console.log(`  ${k.padEnd(16)} ${median(all.map((a) => a[k] || 0)).toFixed(3)}`);
  console.log(`  top others (last run): ${all[all.length - 1].top}`);
}
