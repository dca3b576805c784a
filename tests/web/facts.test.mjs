// The fact behind each answer on a 360x640 phone: every fact of the four
// banks fits both result panels at its full size, and the live region reads
// the fact of the drawn entry with the panel's result.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, openGame, tap, waitFor, sel, until, drawnIndices, correctLetter } from './harness.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser.close();
});

// Entry by entry: the fact and the correct option's text, from a shipped file.
function bank(language) {
  const text = fs.readFileSync(path.join(repo, 'content/questions', `${language}.txt`), 'utf8');
  const entries = [];
  let options = {};
  for (const line of text.split('\n')) {
    if (line.trimStart().startsWith('#')) continue;
    let m;
    if ((m = /^([ABCD]):\s*\[[^\]]*\]\s*(.*)$/.exec(line))) options[m[1]] = `${m[1]})${m[2].trim()}`;
    else if ((m = /^answer:\s*([ABCD])/.exec(line))) entries.push({ correct: options[m[1]] });
    else if ((m = /^fact:\s*(.*)$/.exec(line))) entries[entries.length - 1].fact = m[1].trim();
    else if (line.startsWith('entry ')) options = {};
  }
  return entries;
}

const scene = JSON.parse(fs.readFileSync(path.join(repo, 'content/scenes/3_level.json'), 'utf8'));

// What the wrong panel writes before the correct option, by language.
function correctPrefix(language) {
  const note = scene.objects[0].children.find((o) => o.name === 'DogruCevap').components[0];
  return note[language.toUpperCase()];
}

// A text object of the level scene, from its file.
function box(objectPath) {
  let objects = scene.objects;
  let o = null;
  for (const name of objectPath.split('/')) {
    o = objects.find((x) => x.name === name);
    objects = o.children || [];
  }
  return { rect: o.rect, size: o.text.size, bold: !!o.text.bold, align: o.text.align || 'centre' };
}

test('every fact of the four banks fits both result panels at its full size on a phone', async () => {
  const page = await openGame(browser.context, browser.url);
  const boxes = {
    fact: [box('Canvas/DogruPanel/Bilgi'), box('Canvas/YanlisPanel/Bilgi')],
    correct: [box('Canvas/YanlisPanel/DogruCevap')],
  };
  for (const language of ['tr', 'en', 'es', 'fr']) {
    const entries = bank(language);
    assert.equal(entries.length, 48, `${language}: the whole bank`);
    assert.ok(entries.every((e) => e.fact), `${language}: a fact for every entry`);
    // Drawn by the page's own renderer, off the game's stage.
    const prefix = correctPrefix(language);
    const bad = await page.evaluate(async ({ entries, boxes, prefix }) => {
      const { Renderer } = window.trivia;
      const host = document.createElement('div');
      host.style.cssText = 'position:absolute;left:0;top:0;width:1080px;height:1920px;visibility:hidden';
      document.getElementById('game').appendChild(host);
      const r = new Renderer(host);
      const out = [];
      let n = 0;
      for (const e of entries) {
        for (const [kind, text] of [['fact', e.fact], ['correct', prefix + e.correct]]) {
          for (const b of boxes[kind]) {
            const path = `F${n++}`;
            r.apply({ full: true, removed: [], nodes: [{ path, parent: null, order: 0, rect: [0, 0, b.rect[2], b.rect[3]],
              image: null, button: null, text: { text, size: b.size, color: [1, 1, 1, 1], align: b.align, bold: b.bold } }] });
            const line = host.querySelector('.line');
            const shrunk = line.style.fontSize !== `${b.size}px`;
            if (shrunk || line.scrollWidth > b.rect[2] + 0.5 || line.offsetHeight > b.rect[3] + 0.5) {
              out.push(`${kind}${shrunk ? ` (shrunk to ${line.style.fontSize})` : ''}: ${text}`);
            }
          }
        }
      }
      host.remove();
      return out;
    }, { entries, boxes, prefix });
    assert.deepEqual(bad, [], `${language}: not at full size`);
  }
});

test('the live region reads the fact of the drawn entry with the panel\'s result', async () => {
  const page = await openGame(browser.context, browser.url, '?seed=4');
  await tap(page, 'Canvas/Languages/ES');
  await waitFor(page, 'Canvas/Play');
  await tap(page, 'Canvas/Play');
  await tap(page, 'Canvas/Levels');
  await tap(page, 'Canvas/Levels/Level1');
  const entries = bank('es');
  const spoken = (t) => t.replace(/\s+/g, ' ').trim();
  // A right answer, then a wrong one: neither brings an interstitial.
  for (const [q, right] of [[0, true], [1, false]]) {
    await waitFor(page, 'Canvas/SoruSistemi/A', { interactable: true });
    await until(() => drawnIndices(page).length > q);
    const drawn = drawnIndices(page)[q];
    const letter = correctLetter(drawn);
    await tap(page, `Canvas/SoruSistemi/${right ? letter : 'ABCD'.replace(letter, '')[0]}`);
    const panel = right ? 'Canvas/DogruPanel' : 'Canvas/YanlisPanel';
    await waitFor(page, `${panel}/Bilgi`);
    assert.equal(spoken(await page.textContent(sel(`${panel}/Bilgi`))), spoken(entries[drawn].fact), `entry ${drawn}`);
    const result = right ? '¡Correcto!' : 'Respuesta incorrecta';
    await page.waitForFunction(([r, f]) => {
      const said = document.getElementById('live').textContent;
      return said.includes(r) && said.includes(f);
    }, [result, spoken(entries[drawn].fact)], { timeout: 5000 });
    await tap(page, `${panel}/Devam`);
  }
  assert.deepEqual(page.errors, []);
});
