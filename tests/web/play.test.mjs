// Whole games played by touch in a phone-sized browser, as a player would:
// taps on what the page drew, results read back from what it shows and from
// localStorage.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  launch, openGame, tap, waitFor, store, closeAdvert, drawnIndices, correctLetter, sel, until,
} from './harness.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser.close();
});

// After an answer: sits out an interstitial if one shows, and tells which of
// the panels opened.
async function afterAnswer(page, panels) {
  for (;;) {
    const seen = await page.waitForFunction(
      (ps) => (!document.getElementById('advert').hidden && 'advert') ||
        ps.find((p) => document.querySelector(`[data-path="${p}"]`)),
      panels, { timeout: 15000 });
    const what = await seen.jsonValue();
    if (what !== 'advert') return what;
    await closeAdvert(page);
  }
}

async function firstLaunchToMenu(page, language = 'TR') {
  // A first launch goes from the menu straight to the language choice.
  await tap(page, `Canvas/Languages/${language}`);
  await waitFor(page, 'Canvas/Play');
}

test('a whole level game by taps keeps the seven values in localStorage', async () => {
  const page = await openGame(browser.context, browser.url, '?seed=11');
  await firstLaunchToMenu(page, 'TR');
  await tap(page, 'Canvas/Play');
  await tap(page, 'Canvas/Levels');
  await tap(page, 'Canvas/Levels/Level1');

  const wrongAt = new Set([3, 8, 13]);  // three wrong answers: a best of 12
  for (let q = 0; q < 15; ++q) {
    await waitFor(page, 'Canvas/SoruSistemi/A', { interactable: true });
    await until(() => drawnIndices(page).length > q);
    const drawn = drawnIndices(page);
    assert.equal(drawn.length, q + 1, `question ${q + 1}: one draw a question`);
    const right = correctLetter(drawn[q]);
    const letter = wrongAt.has(q) ? 'ABCD'.replace(right, '')[0] : right;
    await tap(page, `Canvas/SoruSistemi/${letter}`);
    const panel = await afterAnswer(page, ['Canvas/DogruPanel', 'Canvas/YanlisPanel', 'Canvas/BittiPanel']);
    if (q === 14) {
      assert.equal(panel, 'Canvas/BittiPanel');
      break;
    }
    assert.equal(panel, wrongAt.has(q) ? 'Canvas/YanlisPanel' : 'Canvas/DogruPanel', `question ${q + 1}`);
    await tap(page, `${panel}/Devam`);
  }
  const finished = await page.textContent(sel('Canvas/BittiPanel/Skor'));
  assert.match(finished, /12/);
  assert.deepEqual(await store(page), {
    dil: '1', altin: String(100 + 2 * 12), level: '1', acikLeveller: '2', skor1: '12', skor2: null, skor3: null,
  });
  assert.deepEqual(page.errors, []);
  await page.close();
});
