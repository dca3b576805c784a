// Every scene for a screen reader: each button has a name (an image-only one
// a localised name from its scene), axe-core finds no violation, the live
// region speaks, and with reduced motion the emblem stands still.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import {
  launch, openGame, tap, waitFor, sel, tapUntilAdvert, answerBook, putStore, hearLive, until, drawnIndices, correctLetter, afterAnswer,
} from './harness.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

let browser;
afterEach(async () => {
  await browser.close();
});

// The accessible name the browser computed for each shown button.
async function buttonNames(page) {
  const client = await page.context().newCDPSession(page);
  const { nodes } = await client.send('Accessibility.getFullAXTree');
  await client.detach();
  return nodes.filter((n) => !n.ignored && n.role && n.role.value === 'button')
    .map((n) => (n.name ? n.name.value : ''));
}

async function audit(page, where) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ path: axePath });
  const { violations } = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  assert.deepEqual(violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`), [],
    `axe in ${where}`);
  const names = await buttonNames(page);
  assert.ok(names.length > 0, `${where} shows buttons`);
  for (const name of names) assert.ok(name.trim(), `every button in ${where} has a name: ${JSON.stringify(names)}`);
  return names;
}

test('every scene has named buttons and no axe violation', async () => {
  browser = await launch();
  const page = await openGame(browser.context, browser.url);
  await audit(page, 'the language choice');
  await tap(page, 'Canvas/Languages/ES');
  await waitFor(page, 'Canvas/Play');
  const menu = await audit(page, 'the menu');
  assert.ok(menu.includes('Sonido: activado'), `the sound toggle is named in Spanish: ${menu}`);
  await tap(page, 'Canvas/Sound/Volume');
  await waitFor(page, 'Canvas/Sound/Mute');
  assert.ok((await buttonNames(page)).includes('Sonido: desactivado'));

  await tap(page, 'Canvas/Market');
  await waitFor(page, 'Canvas/Izle');
  await audit(page, 'the market');
  await tapUntilAdvert(page, 'Canvas/Izle');
  await audit(page, 'the rewarded advert');
  await page.waitForSelector('#advert', { state: 'hidden', timeout: 15000 });
  await tap(page, 'Canvas/Menu');

  await tap(page, 'Canvas/Play');
  await waitFor(page, 'Canvas/Survival');
  await audit(page, 'the mode choice');
  await tap(page, 'Canvas/Survival');
  await waitFor(page, 'Canvas/SoruPanel/A');
  await audit(page, 'a survival run');
  await page.keyboard.press('Escape');
  await waitFor(page, 'Canvas/Levels');
  await tap(page, 'Canvas/Levels');
  await waitFor(page, 'Canvas/Levels/Level1');
  await audit(page, 'the level selection');
  await tap(page, 'Canvas/Levels/Level1');
  await waitFor(page, 'Canvas/SoruSistemi/A', { interactable: true });
  await audit(page, 'a level question');
  await tap(page, 'Canvas/SoruSistemi/A');
  await page.waitForSelector(`${sel('Canvas/DogruPanel')}, ${sel('Canvas/YanlisPanel')}, #advert[open]`, { timeout: 10000 });
  await audit(page, 'an answer panel');
  assert.deepEqual(page.errors, []);
});

test('the live region says the panel that opens, and the emblem stands still with reduced motion', async () => {
  browser = await launch({ reducedMotion: 'reduce' });
  const page = await openGame(browser.context, browser.url);
  await tap(page, 'Canvas/Languages/FR');
  await waitFor(page, 'Animasyon');
  // Where and how big it is drawn (its box and the transform it moves by), and its colour.
  const emblem = () => page.$eval(sel('Animasyon'), (el) => [JSON.stringify(el.getBoundingClientRect()), el.firstChild.style.backgroundColor]);
  const first = await emblem();
  // The emblem pulses: several animation frames later it is drawn as it first was.
  await page.evaluate(() => new Promise((done) => {
    let left = 90;  // animation frames: game time runs on each
    const step = () => (--left ? requestAnimationFrame(step) : done());
    requestAnimationFrame(step);
  }));
  assert.deepEqual(await emblem(), first);

  await tap(page, 'Canvas/Play');
  await tap(page, 'Canvas/Levels');
  await tap(page, 'Canvas/Levels/Level1');
  await waitFor(page, 'Canvas/SoruSistemi/A', { interactable: true });
  await tap(page, 'Canvas/SoruSistemi/A');
  const panel = await page.waitForSelector(`${sel('Canvas/DogruPanel')}, ${sel('Canvas/YanlisPanel')}`, { timeout: 10000 });
  const title = (await (await panel.$('.line')).textContent()).trim();
  await page.waitForFunction((t) => document.getElementById('live').textContent.includes(t), title, { timeout: 5000 });
  // In French: the panel's own words.
  assert.match(title, /^(Bonne réponse !|Mauvaise réponse)$/);
  // Focus on the opened panel's button (moved there once the frame is painted).
  await page.waitForFunction(() => /Panel\/Devam$/.test(document.activeElement?.dataset.path || ''), null, { timeout: 5000 });
});

test('the live region says the survival clock at 50 s and a right answer\'s new score', async () => {
  browser = await launch();
  const page = await openGame(browser.context, browser.url);
  await tap(page, 'Canvas/Languages/EN');
  await tap(page, 'Canvas/Play');
  await tap(page, 'Canvas/Survival');
  await waitFor(page, 'Canvas/SoruPanel/A');
  const said = await hearLive(page);
  // Game time runs with real time: ten seconds until the clock shows 50.
  await page.waitForFunction(() => window.heardLive.includes('Time left 50'), null, { timeout: 20000 });
  const clockLines = (await said()).filter((s) => s.startsWith('Time left'));
  assert.deepEqual(clockLines, ['Time left 50'], 'nothing said of the clock between the tens');
  assert.ok(!(await said()).some((s) => s.startsWith('Score')), 'no score said before an answer');
  const question = (await page.textContent(sel('Canvas/SoruPanel/Card/Soru'))).trim();
  await tap(page, `Canvas/SoruPanel/${answerBook('en').get(question)}`);
  await page.waitForFunction(() => window.heardLive.includes('Score=1'), null, { timeout: 5000 });
});

// What the screen reader hears beyond the buttons' own words, in the
// player's language: the back control and the advert's close button by what
// they do, the gold balance with its unit, each scene's title as a heading;
// and the live region holds nothing of the scene before.
test('the back and close buttons, the gold and the titles are said in the player\'s language', async () => {
  browser = await launch();
  const cases = [
    { dil: '1', back: 'Geri', close: 'Kapat', gold: '100 altın', shop: 'Mağaza' },
    { dil: '3', back: 'Atrás', close: 'Cerrar', gold: '100 de oro', shop: 'Tienda' },
  ];
  for (const c of cases) {
    const page = await openGame(browser.context, browser.url);
    await putStore(page, { dil: c.dil, altin: '100' });
    await page.reload();
    await waitFor(page, 'Canvas/Market');
    await tap(page, 'Canvas/Market');
    await waitFor(page, 'Canvas/Izle');
    const names = await buttonNames(page);
    assert.ok(names.includes(c.back), `the back control is "${c.back}": ${names}`);
    const tree = async () => {
      const client = await page.context().newCDPSession(page);
      const { nodes } = await client.send('Accessibility.getFullAXTree');
      await client.detach();
      return nodes.filter((n) => !n.ignored).map((n) => `${n.role?.value}: ${n.name?.value || ''}`);
    };
    await page.waitForFunction((g) => [...document.querySelectorAll('#stage .sr-only')].some((el) => el.textContent === g), c.gold);
    const seen = await tree();
    assert.ok(seen.includes(`heading: ${c.shop}`), `the shop's title is a heading: ${seen}`);
    assert.ok(seen.some((n) => n.endsWith(c.gold)), `the gold is said "${c.gold}": ${seen}`);
    await tapUntilAdvert(page, 'Canvas/Izle');
    const close = await page.$eval('#advert .ad-close', (el) => el.getAttribute('aria-label'));
    assert.equal(close, c.close);
    await page.keyboard.press('Enter');  // closed early
    await page.waitForSelector('#advert', { state: 'hidden', timeout: 15000 });
    await page.close();
  }
});

// What the live region keeps: the characters of every string, array, map and
// plain object its object reaches (elements and timers aside), and the nodes
// its element holds.
function liveFootprint(page) {
  return page.evaluate(() => {
    const seen = new Set();
    const size = (v) => {
      if (typeof v === 'string') return v.length;
      if (v === null || typeof v !== 'object' || v instanceof Node || seen.has(v)) return 0;
      seen.add(v);
      const items = v instanceof Map || v instanceof Set ? [...v.entries()].flat() : [...Object.keys(v), ...Object.values(v)];
      return items.reduce((n, item) => n + size(item), 0);
    };
    const el = document.getElementById('live');
    return { kept: size(window.trivia.live), nodes: el.childNodes.length };
  });
}

// A screen reader keeps its own record: two whole levels, each answer said
// with its fact, leave the page's live region holding what it says now and
// no more than after the first answer.
test('the live region keeps nothing of what it said, however long the game', async () => {
  browser = await launch();
  const page = await openGame(browser.context, browser.url, '?seed=7&ads=none');
  await tap(page, 'Canvas/Languages/EN');
  const heard = await hearLive(page);
  await tap(page, 'Canvas/Play');
  await tap(page, 'Canvas/Levels');
  const footprints = [];
  let answers = 0;
  for (const level of [1, 2]) {
    await tap(page, `Canvas/Levels/Level${level}`);
    for (;;) {
      await waitFor(page, 'Canvas/SoruSistemi/A', { interactable: true });
      await until(() => drawnIndices(page).length > answers);
      const letter = correctLetter(drawnIndices(page)[answers]);
      const before = (await heard()).length;
      await tap(page, `Canvas/SoruSistemi/${letter}`);
      ++answers;
      const panel = await afterAnswer(page, ['Canvas/DogruPanel', 'Canvas/BittiPanel']);
      await page.waitForFunction((n) => window.heardLive.length > n, before, { timeout: 5000 });
      footprints.push(await liveFootprint(page));
      if (panel === 'Canvas/BittiPanel') break;
      await tap(page, `${panel}/Devam`);
    }
    await tap(page, 'Canvas/BittiPanel/Leveller');
  }
  assert.equal(answers, 30, 'two whole levels were played');
  const said = await heard();
  const longest = Math.max(...said.map((t) => t.length));
  assert.ok(longest > 60, `the answers were said with their facts: ${JSON.stringify(said.slice(0, 2))}`);
  for (const [i, f] of footprints.entries()) {
    assert.ok(f.kept <= footprints[0].kept, `after answer ${i + 1} the region keeps ${f.kept} characters, after the first ${footprints[0].kept}`);
    assert.ok(f.nodes <= 1, `after answer ${i + 1} the region's element holds ${f.nodes} nodes`);
  }
  assert.deepEqual(page.errors, []);
});

test('a new scene clears what the live region said in the last one', async () => {
  browser = await launch();
  const page = await openGame(browser.context, browser.url);
  await tap(page, 'Canvas/Languages/EN');
  await tap(page, 'Canvas/Play');
  await tap(page, 'Canvas/Levels');
  await tap(page, 'Canvas/Levels/Level1');
  await waitFor(page, 'Canvas/SoruSistemi/A', { interactable: true });
  await tap(page, 'Canvas/SoruSistemi/A');
  await page.waitForFunction(() => document.getElementById('live').textContent.trim() !== '', null, { timeout: 10000 });
  await page.keyboard.press('Escape');
  await waitFor(page, 'Canvas/Levels/Level1');
  await page.waitForFunction(() => document.getElementById('live').textContent === '', null, { timeout: 5000 });
});
