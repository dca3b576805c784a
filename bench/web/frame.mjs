// Where the page's main thread goes between taps, CPU slowed 4x: the menu
// (its emblem pulses), a level question left alone (nothing moves) and a
// survival run (its clock counts tenths). For each,
// a DevTools timeline trace of SECONDS s gives the main thread's busy ms in
// each 1/60 s by kind (script, style, layout, paint and the rest, garbage
// collection), and how many animation frames the page asked for. Medians of
// RUNS fresh browsers.
//
// The scene "tap" is a tap on answer A of a level question instead, measured
// as bench/web/page.mjs measures it (from the touchstart's timeStamp to the
// frame after the answer's colour changed): RUNS taps untraced, their times
// and median, then one traced tap whose main-thread tasks from the touchstart
// to that frame are listed in order, with their main steps (event handlers,
// timers, animation frames, style, layout, paint) and self times.
//
//   node bench/web/frame.mjs [SITE] [RUNS] [SECONDS] [SCENES]
//     (defaults: build-web/site, 3, 3, menu,level,survival; SCENES may say tap)

import path from 'node:path';
import { launch, openGame, tap, waitFor, sel, SITE } from '../../tests/web/harness.mjs';
import { measureTap, nextQuestion } from './tap.mjs';

const site = path.resolve(process.argv[2] || SITE);
const runs = Number(process.argv[3] || 3);
const seconds = Number(process.argv[4] || 3);
process.env.TRIVIA_WEB_SITE = site;
const scenes = (process.argv[5] || 'menu,level,survival').split(',');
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

// Traces the main thread while `during` runs; returns the raw events.
async function traced(cdp, during) {
  const events = [];
  const collect = ({ value }) => events.push(...value);
  cdp.on('Tracing.dataCollected', collect);
  const done = new Promise((r) => cdp.once('Tracing.tracingComplete', r));
  await cdp.send('Tracing.start', {
    transferMode: 'ReportEvents',
    traceConfig: {
      includedCategories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.execute',
        'blink', 'toplevel', 'disabled-by-default-v8.gc', '__metadata'],
    },
  });
  const out = await during();
  await cdp.send('Tracing.end');
  await done;
  cdp.off('Tracing.dataCollected', collect);
  return { events, out };
}

async function trace(page, cdp) {
  const { events } = await traced(cdp, () => new Promise((r) => setTimeout(r, seconds * 1000)));
  return mainThreadTimes(events);
}

// The main thread's complete spans (B/E paired), sorted, each with its depth and self time.
function spansOf(events) {
  const main = events.find((e) => e.name === 'thread_name' && e.args && e.args.name === 'CrRendererMain');
  if (!main) return [];
  const mine = events.filter((e) => e.pid === main.pid && e.tid === main.tid && (e.ph === 'X' || e.ph === 'B' || e.ph === 'E'));
  const spans = [];
  const open = [];
  for (const e of mine.sort((a, b) => a.ts - b.ts)) {
    if (e.ph === 'X') spans.push({ name: e.name, ts: e.ts, end: e.ts + (e.dur || 0), args: e.args });
    else if (e.ph === 'B') open.push(e);
    else if (open.length) {
      const b = open.pop();
      spans.push({ name: b.name, ts: b.ts, end: e.ts, args: b.args });
    }
  }
  spans.sort((a, b) => a.ts - b.ts || b.end - a.end);
  const stack = [];
  for (const s of spans) {
    while (stack.length && stack[stack.length - 1].end <= s.ts) stack.pop();
    const up = stack[stack.length - 1];
    if (up) up.child += Math.min(s.end, up.end) - s.ts;
    s.depth = stack.length;
    s.child = 0;
    stack.push(s);
  }
  return spans;
}

// What a span is, in a word or two: the event type, the timer, the function.
function label(s) {
  const d = (s.args && (s.args.data || s.args.beginData)) || {};
  const bits = [s.name];
  if (d.type) bits.push(d.type);
  if (d.functionName) bits.push(`${d.functionName}@${String(d.url || '').split('/').pop()}:${d.lineNumber}`);
  if (d.timerId !== undefined) bits.push(`timer ${d.timerId}`);
  if (d.id !== undefined && s.name === 'FireAnimationFrame') bits.push(`raf ${d.id}`);
  return bits.join(' ');
}

const STEPS = new Set(['EventDispatch', 'TimerFire', 'FireAnimationFrame', 'FunctionCall', 'v8.callFunction',
  'UpdateLayoutTree', 'Layout', 'PrePaint', 'Paint', 'Layerize', 'Commit', 'UpdateLayer', 'HitTest',
  'ParseHTML', 'MinorGC', 'MajorGC', 'V8.GC_SCAVENGER', 'RunMicrotasks', 'BeginMainThreadFrame',
  'ProxyMain::BeginMainFrame', 'TimerInstall', 'RequestAnimationFrame', 'InvalidateLayout',
  'ScheduleStyleRecalculation', 'v8.run', 'V8.Execute']);

async function taps() {
  const b = await launch({ site });
  try {
    await b.context.addInitScript(() => {
      if (!localStorage.getItem('trivia.dil')) localStorage.setItem('trivia.dil', '2');
    });
    const page = await openGame(b.context, b.url);
    await tap(page, 'Canvas/Play');
    await tap(page, 'Canvas/Levels');
    await tap(page, 'Canvas/Levels/Level1');
    await waitFor(page, 'Canvas/SoruSistemi/A', { interactable: true });
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const times = [];
    for (let i = 0; i < runs; ++i) {
      const measured = measureTap(page);
      await page.tap(sel('Canvas/SoruSistemi/A'));
      times.push(await measured);
      await nextQuestion(page);
    }
    console.log(`\ntap to colour, CPU x4: median ${median(times).toFixed(1)} ms of ${times.map((t) => t.toFixed(1)).join(' ')}`);
    const { events, out: ms } = await traced(cdp, async () => {
      const measured = measureTap(page);
      await page.tap(sel('Canvas/SoruSistemi/A'));
      return measured;
    });
    await cdp.detach();
    const spans = spansOf(events);
    const down = spans.find((s) => s.name === 'EventDispatch' && s.args && s.args.data && s.args.data.type === 'touchstart');
    if (!down) throw new Error('no touchstart in the trace');
    const t0 = down.ts;
    const end = t0 + ms * 1000 + 1000;
    const from = Number(process.env.TRIVIA_TRACE_FROM_MS || 0) * 1000;
    console.log(`traced tap: ${ms.toFixed(1)} ms; main thread from the touchstart (ms from it, self ms):`);
    for (const s of spans) {
      if (s.end < t0 - from || s.ts > end) continue;
      const top = s.depth === 0 && (s.name === 'ThreadControllerImpl::RunTask' || s.name === 'RunTask');
      if (s.end - s.ts < 100 || (!top && !STEPS.has(s.name) && !process.env.TRIVIA_TRACE_ALL)) continue;
      const at = ((s.ts - t0) / 1000).toFixed(2).padStart(7);
      const dur = ((s.end - s.ts) / 1000).toFixed(2);
      const self = ((s.end - s.ts - s.child) / 1000).toFixed(2);
      console.log(`${at} ${'  '.repeat(Math.min(s.depth, 8))}${top ? 'task' : label(s)} ${dur}${top ? '' : ` (self ${self})`}`);
    }
  } finally {
    await b.close();
  }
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

for (const scene of scenes) {
  if (scene === 'tap') {
    await taps();
    continue;
  }
  const all = [];
  for (let i = 0; i < runs; ++i) all.push(await one(scene));
  const keys = Object.keys(all[0]).filter((k) => k !== 'top');
  console.log(`\n${scene}, CPU x4, ms per 1/60 s (median of ${runs} runs of ${seconds} s):`);
  for (const k of keys) console.log(`  ${k.padEnd(16)} ${median(all.map((a) => a[k] || 0)).toFixed(3)}`);
  console.log(`  top others (last run): ${all[all.length - 1].top}`);
}
