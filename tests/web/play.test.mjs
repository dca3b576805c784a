// Whole games played by touch in a phone-sized browser, as a player would:
// taps on what the page drew, results read back from what it shows and from
// the stored progress.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  launch, openGame, tap, waitFor, store, stored, closeAdvert, afterAnswer, drawnIndices, correctLetter, sel, until, answerBook, tapUntilAdvert, colourOf, colourBecomes, hearLive,
} from './harness.mjs';

// Each game in a browser profile of its own: a first launch every time.
let browser;
beforeEach(async () => {
  browser = await launch();
});
afterEach(async () => {
  await browser.close();
});


async function firstLaunchToMenu(page, language = 'TR') {
  // A first launch goes from the menu straight to the language choice.
  await tap(page, `Canvas/Languages/${language}`);
  await waitFor(page, 'Canvas/Play');
}

test('a whole level game by taps keeps the seven values in the store', async () => {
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
  const expected = { dil: '1', altin: String(100 + 2 * 12), level: '1', acikLeveller: '2', skor1: '12', skor2: null, skor3: null };
  assert.deepEqual(await stored(page, expected), expected);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a survival run: right answers add time, the first wrong one ends the run', async () => {
  const page = await openGame(browser.context, browser.url, '?seed=5');
  await firstLaunchToMenu(page, 'EN');
  await hearLive(page);
  const book = answerBook('en');
  await tap(page, 'Canvas/Play');
  await tap(page, 'Canvas/Survival');
  const clock = async () => parseFloat(await page.textContent(sel('Canvas/Zaman')));
  await waitFor(page, 'Canvas/SoruPanel/A');
  const normal = await colourOf(page, 'Canvas/SoruPanel/A');
  const answer = async (right) => {
    const question = (await page.textContent(sel('Canvas/SoruPanel/Card/Soru'))).trim();
    assert.ok(book.has(question), `a question of the English bank: ${question}`);
    const letter = right ? book.get(question) : 'ABCD'.replace(book.get(question), '')[0];
    const path = `Canvas/SoruPanel/${letter}`;
    await tap(page, path);
    await colourBecomes(page, path, normal, { not: true });  // judged and coloured
    return path;
  };
  for (let right = 1; right <= 3; ++right) {
    const before = await clock();
    const path = await answer(true);
    assert.equal(await page.textContent(sel('Canvas/Skor')), `Score=${right}`);
    const after = await clock();
    assert.ok(after > before + 2 && after <= before + 3, `3 s more for answer ${right}: ${before} -> ${after}`);
    await colourBecomes(page, path, normal);  // the next question
  }
  await answer(false);
  // A run lost to a wrong answer shows an interstitial over its end.
  await page.waitForSelector('#advert[open]', { timeout: 10000 });
  await closeAdvert(page);
  await waitFor(page, 'Canvas/YanlışPanel/Replay');
  assert.match(await page.textContent(sel('Canvas/YanlışPanel/Skor')), /3\/45/);
  // The end of the run is said.
  await page.waitForFunction(() => window.heardLive.some((s) => s.includes('3/45')), null, { timeout: 5000 });
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the market's rewarded advert counts down, earns 20 gold and closes itself", async () => {
  const page = await openGame(browser.context, browser.url);
  await firstLaunchToMenu(page, 'FR');
  await tap(page, 'Canvas/Market');
  await tapUntilAdvert(page, 'Canvas/Izle');
  const kind = await page.$eval('#advert', (el) => el.getAttribute('aria-label'));
  assert.ok(kind, 'the advert is a named dialog');
  // Rewarded: it may close at once, and says how long until the reward.
  assert.equal(await page.getAttribute('#advert .ad-close', 'aria-disabled'), 'false');
  const line = await page.textContent('#advert .ad-reward');
  assert.match(line, /\d/);
  assert.equal((await store(page)).altin, '100', 'nothing earned yet');
  await page.waitForSelector('#advert', { state: 'hidden', timeout: 15000 });
  await stored(page, { altin: '120' });
  await waitFor(page, 'Canvas/Izle');
  assert.deepEqual(page.errors, []);
  await page.close();
});
