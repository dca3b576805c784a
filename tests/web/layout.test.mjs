// Text on a 360x640 phone: every label and every question and option of the
// four banks wraps and shrinks within its box as the window's painter does,
// never below 12 px, every fact fits its result panels at full size, and
// none is cut off. The stage fills the phone's portrait screen.

import { test, before, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, openGame, tap, waitFor, shown, stored, siteName, everyScreen } from './harness.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const LANGUAGES = [[1, 'tr'], [2, 'en'], [3, 'es'], [4, 'fr']];
// The smallest text size in canvas units: 12 CSS px on a 360-wide phone,
// where the 1080-wide stage is drawn at a third.
const SMALLEST = 36;

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser.close();
});

// One tab plays at a time: each test's game closes with it.
afterEach(async () => {
  for (const page of browser.context.pages()) await page.close();
});

// The texts that do not fit their boxes, as "path: text".
const overflowing = (page) => page.evaluate(() => {
  const bad = [];
  for (const line of document.querySelectorAll('#stage .line')) {
    const box = line.parentElement;
    if (!line.textContent.trim()) continue;
    if (line.scrollWidth > box.clientWidth + 0.5 || line.offsetHeight > box.clientHeight + 0.5)
      bad.push(`${box.parentElement.dataset.path}: ${line.textContent}`);
  }
  return bad;
});

test('every scene in every language: no text is cut off, and the stage fills the screen', async () => {
  const page = await openGame(browser.context, browser.url);
  const stage = await page.$eval('#stage', (el) => el.getBoundingClientRect().toJSON());
  // 360x640 is 9:16 exactly: no bars.
  assert.deepEqual([stage.x, stage.y, stage.width, stage.height].map(Math.round), [0, 0, 360, 640]);

  for (const [, name] of LANGUAGES) {
    const seen = {};
    await everyScreen(page, name, async (where) => {
      seen[where] = await overflowing(page);
    });
    for (const [where, bad] of Object.entries(seen)) assert.deepEqual(bad, [], `${name}, ${where}`);
  }
});

// Text objects of a play scene, from its file, by path.
function sceneFile(file) {
  return JSON.parse(fs.readFileSync(path.join(repo, 'content/scenes', file), 'utf8'));
}
function boxOf(scene, objectPath) {
  let objects = scene.objects;
  let o = null;
  for (const name of objectPath.split('/')) {
    o = objects.find((x) => x.name === name);
    objects = o.children || [];
  }
  return { rect: o.rect, size: o.text.size, bold: !!o.text.bold, align: o.text.align || 'centre' };
}

// Draws each item ({ text, box: { rect, size, bold, align } }) alone by the
// page's own renderer, off the game's stage, and adds what became of it: the
// size it was fitted at (px, canvas units) and whether it is still cut.
function drawAlone(page, items) {
  return page.evaluate(async (items) => {
    const { Renderer } = window.trivia;
    const host = document.createElement('div');
    host.style.cssText = 'position:absolute;left:0;top:0;width:1080px;height:1920px;visibility:hidden';
    document.getElementById('game').appendChild(host);
    const r = new Renderer(host);
    const out = items.map((it, n) => {
      const b = it.box;
      r.apply({ full: true, removed: [], nodes: [{ path: `T${n}`, parent: null, order: 0, rect: [0, 0, b.rect[2], b.rect[3]],
        image: null, button: null, text: { text: it.text, size: b.size, color: [1, 1, 1, 1], align: b.align, bold: b.bold } }] });
      const line = host.querySelector('.line');
      return { ...it, px: parseFloat(line.style.fontSize), cut: line.scrollWidth > b.rect[2] + 0.5 || line.offsetHeight > b.rect[3] + 0.5 };
    });
    host.remove();
    return out;
  }, items);
}

// Every text object of every scene, in each language it has: its authored
// text, its label in each language, the finished level's news with its
// number. Questions, options and facts come from the banks (below).
function sceneTexts() {
  const items = [];
  const dir = path.join(repo, 'content/scenes');
  for (const file of fs.readdirSync(dir).filter((f) => f.endsWith('.json'))) {
    const scene = JSON.parse(fs.readFileSync(path.join(dir, file), 'utf8'));
    const filled = new Map();  // object path -> the texts a component writes there
    const each = (objects, prefix, visit) => {
      for (const o of objects) {
        const at = prefix ? `${prefix}/${o.name}` : o.name;
        visit(o, at);
        each(o.children || [], at, visit);
      }
    };
    const languages = (c) => ['EN', 'ES', 'FR', 'TR'].map((k) => c[k]).filter(Boolean);
    each(scene.objects, '', (o) => {
      for (const c of o.components || [])
        if (c.type === 'BittiNotları') filled.set(c.levelAçıldı, languages(c).map((t) => t.replace('{n}', '3')));
    });
    each(scene.objects, '', (o, at) => {
      if (!o.text) return;
      const labels = (o.components || []).filter((c) => c.type === 'UILang').flatMap(languages);
      const box = { rect: o.rect, size: o.text.size, bold: !!o.text.bold, align: o.text.align || 'centre' };
      for (const text of new Set([o.text.text, ...labels, ...(filled.get(at) || [])]))
        if (text) items.push({ kind: `${file} ${at}`, text, box });
    });
  }
  return items;
}

test('every text of every scene, in each of its languages, fits its box at 12 px or more on a phone', async () => {
  const page = await openGame(browser.context, browser.url);
  const items = sceneTexts();
  assert.ok(items.length > 200, `the scenes' texts: ${items.length}`);
  const bad = (await drawAlone(page, items)).filter((it) => it.cut || it.px < SMALLEST)
    .map((it) => `${it.kind} at ${it.px}px${it.cut ? ', cut' : ''}: ${it.text}`);
  assert.deepEqual(bad, []);
});

// Entry by entry: the question, the options as the buttons show them, the
// correct one and the fact.
function bank(language) {
  const text = fs.readFileSync(path.join(repo, 'content/questions', `${language}.txt`), 'utf8');
  const entries = [];
  let e = null;
  for (const line of text.split('\n')) {
    if (line.trimStart().startsWith('#')) continue;
    let m;
    if ((m = /^question:\s*(.*)$/.exec(line))) entries.push((e = { question: m[1].trim(), options: [] }));
    else if (e && (m = /^([ABCD]):\s*(?:\[[^\]]*\]\s*)?(.*)$/.exec(line))) e.options.push(`${m[1]})${m[2].trim()}`);
    else if (e && (m = /^answer:\s*([ABCD])/.exec(line))) e.correct = e.options['ABCD'.indexOf(m[1])];
    else if (e && (m = /^fact:\s*(.*)$/.exec(line))) e.fact = m[1].trim();
  }
  return entries;
}

// Every question and option in both play scenes; every fact on both result
// panels of a level, and every correct option on the wrong one (after its
// "Correct answer: " in the language), at their full size: a fact is read
// whole, never shrunk. A question or an option may shrink, never below 12 px.
test('every question, option and fact of the four banks fits the play scenes on a phone', async () => {
  const page = await openGame(browser.context, browser.url);
  const level = sceneFile('3_level.json');
  const survival = sceneFile('4_survival.json');
  const note = level.objects[0].children.find((o) => o.name === 'DogruCevap').components[0];
  const plays = [
    { question: boxOf(level, 'Canvas/SoruSistemi/Kart/Soru'), answer: boxOf(level, 'Canvas/SoruSistemi/A/Label') },
    { question: boxOf(survival, 'Canvas/SoruPanel/Card/Soru'), answer: boxOf(survival, 'Canvas/SoruPanel/A/Label') },
  ];
  const facts = [boxOf(level, 'Canvas/DogruPanel/Bilgi'), boxOf(level, 'Canvas/YanlisPanel/Bilgi')];
  const correct = boxOf(level, 'Canvas/YanlisPanel/DogruCevap');
  for (const [, language] of LANGUAGES) {
    const entries = bank(language);
    assert.equal(entries.length, 48, `${language}: the whole bank`);
    const items = [];
    for (const e of entries) {
      for (const p of plays) {
        items.push({ kind: 'question', text: e.question, box: p.question });
        for (const o of e.options) items.push({ kind: 'answer', text: o, box: p.answer });
      }
      for (const box of facts) items.push({ kind: 'fact', text: e.fact, box, full: true });
      items.push({ kind: 'correct option', text: note[language.toUpperCase()] + e.correct, box: correct, full: true });
    }
    assert.ok(items.every((it) => it.text), `${language}: a fact and a correct option for every entry`);
    const bad = (await drawAlone(page, items)).filter((it) => it.cut || (it.full ? it.px !== it.box.size : it.px < SMALLEST))
      .map((it) => `${it.kind}${it.px !== it.box.size ? ` (shrunk to ${it.px}px)` : ''}: ${it.text}`);
    assert.deepEqual(bad, [], `${language}: cut off`);
  }
});

// One change list that brings many texts too big for their boxes shrinks them
// together: each must end at the size it gets when drawn alone, the largest
// tenth-step that fits, whatever the others need. The Turkish bank's texts in
// answer boxes narrowed to between a half and a fifth of their width need
// from none to several steps.
test('texts drawn together shrink each to the size it gets alone', async () => {
  const page = await openGame(browser.context, browser.url);
  const level = sceneFile('3_level.json');
  const box = { question: boxOf(level, 'Canvas/SoruSistemi/Kart/Soru'), answer: boxOf(level, 'Canvas/SoruSistemi/A/Label') };
  const texts = bank('tr').flatMap((e) => [['question', e.question], ...e.options.map((o) => ['answer', o])]);
  const { alone, together } = await page.evaluate(({ texts, box }) => {
    const { Renderer } = window.trivia;
    const host = document.createElement('div');
    host.style.cssText = 'position:absolute;left:0;top:0;width:1080px;height:1920px;visibility:hidden';
    document.getElementById('game').appendChild(host);
    const node = ([kind, text], i) => {
      const b = box[kind];
      const w = Math.round(b.rect[2] * [0.5, 0.35, 0.25, 0.2][i % 4]);
      return { path: `T${i}`, parent: null, order: i, rect: [0, 0, w, b.rect[3]], image: null, button: null,
        text: { text, size: b.size, color: [1, 1, 1, 1], align: b.align, bold: b.bold } };
    };
    const sizes = () => [...host.querySelectorAll('.line')].map((l) => l.style.fontSize);
    const r = new Renderer(host);
    const alone = texts.map((t, i) => {
      r.apply({ full: true, removed: [], nodes: [node(t, i)] });
      return sizes()[0];
    });
    r.apply({ full: true, removed: [], nodes: texts.map(node) });
    const together = sizes();
    host.remove();
    return { alone, together };
  }, { texts, box });
  // The bank has texts that fit at once and texts that need several steps.
  assert.ok(new Set(alone).size >= 3, `sizes drawn alone: ${[...new Set(alone)]}`);
  assert.deepEqual(together, alone);
});

test('on a wide window the stage is letterboxed in the middle, and taps land on what they touch', async () => {
  // A touch screen tall enough to keep the stage sideways (a shorter one is
  // a phone held sideways: phone.test.mjs).
  const wide = await launch({ viewport: { width: 1200, height: 720 } });
  try {
    const page = await openGame(wide.context, wide.url);
    const stage = await page.$eval('#stage', (el) => el.getBoundingClientRect().toJSON());
    const expected = [(1200 - 405) / 2, 0, 405, 720];
    [stage.x, stage.y, stage.width, stage.height].forEach((v, i) =>
      assert.ok(Math.abs(v - expected[i]) < 0.5, `stage ${JSON.stringify(stage)} at ${expected}`));
    // Each language button, tapped by its place on the screen.
    await tap(page, 'Canvas/Languages/FR');
    await waitFor(page, 'Canvas/Play');
    await stored(page, { dil: '4' });
    assert.equal((await page.textContent('[data-path="Canvas/Play"]')).trim(), 'Jouer');
  } finally {
    await wide.close();
  }
});

// The first draw measures its texts to fit them: a face that comes late must
// not be measured as the fallback, and one that never comes must not keep the
// game from starting.
test('a bold face that comes late is there for the first picture; one that fails still lets the game start', async () => {
  const cases = [
    { what: 'late', route: (r) => setTimeout(() => r.continue().catch(() => {}), 2000), loaded: true },
    { what: 'failing', route: (r) => r.abort(), loaded: false },
  ];
  for (const c of cases) {
    const b = await launch();
    try {
      await b.context.route(`**/${siteName('fonts/DejaVuSans-Bold.woff2')}`, c.route);
      // What the faces were when the first picture went in (the page's load
      // event, which navigation waits for, comes only after every face).
      await b.context.addInitScript(() => {
        new MutationObserver((_, watch) => {
          if (!document.querySelector('#stage button[data-path]')) return;
          watch.disconnect();
          window.facesAtFirstPicture = document.fonts.check('bold 16px "Trivia Sans"') &&
            [...document.fonts].some((f) => (f.weight === 'bold' || f.weight === '700') && f.status === 'loaded');
        }).observe(document, { childList: true, subtree: true });
      });
      const page = await openGame(b.context, b.url);
      assert.equal(await page.evaluate(() => window.facesAtFirstPicture), c.loaded, `${c.what}: the bold face at the first picture`);
      assert.ok(await page.evaluate(() => document.querySelectorAll('#stage .line').length > 0), `${c.what}: texts shown`);
      assert.deepEqual(await overflowing(page), [], `${c.what}: no text cut off`);
      assert.deepEqual(page.errors, [], c.what);
    } finally {
      await b.close();
    }
  }
});
