// The game played with the keyboard alone (Tab, Enter, A–D, Escape), and the
// browser's Back button as the game's back key.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openGame, waitFor, stored, drawnIndices, correctLetter, sel, until } from './harness.mjs';

let browser;
beforeEach(async () => {
  browser = await launch();
});
afterEach(async () => {
  await browser.close();
});

const focused = (page) => page.evaluate(() => document.activeElement && document.activeElement.dataset.path);

// Tabs to the button at the path (forwards only, as a player would) and presses Enter.
async function press(page, path) {
  await waitFor(page, path);
  for (let i = 0; i < 40 && (await focused(page)) !== path; ++i) await page.keyboard.press('Tab');
  assert.equal(await focused(page), path, `Tab reaches ${path}`);
  await page.keyboard.press('Enter');
}

async function sceneShows(page, path) {
  await page.waitForSelector(sel(path), { timeout: 15000 });
}

test('a whole level with Tab, Enter and A–D', async () => {
  const page = await openGame(browser.context, browser.url, '?seed=21');
  await press(page, 'Canvas/Languages/EN');
  await press(page, 'Canvas/Play');
  await press(page, 'Canvas/Levels');
  await press(page, 'Canvas/Levels/Level1');

  for (let q = 0; q < 15; ++q) {
    await sceneShows(page, 'Canvas/SoruSistemi/A');
    await until(() => drawnIndices(page).length > q);
    // A new question puts focus on its first answer.
    await page.waitForFunction(() => document.activeElement?.dataset.path === 'Canvas/SoruSistemi/A', null, { timeout: 5000 });
    const letter = correctLetter(drawnIndices(page)[q]);
    await page.keyboard.press(q % 2 ? letter.toLowerCase() : String('ABCD'.indexOf(letter) + 1));
    for (;;) {
      const what = await (await page.waitForFunction(() =>
        (!document.getElementById('advert').hidden && 'advert') ||
        ['Canvas/DogruPanel', 'Canvas/BittiPanel'].find((p) => document.querySelector(`[data-path="${p}"]`)),
      null, { timeout: 15000 })).jsonValue();
      if (what === 'advert') {
        // Focus is on the advert's close button; Enter closes it once it may close.
        assert.equal(await page.evaluate(() => document.activeElement.dataset.advert), 'close');
        await page.waitForSelector('#advert .ad-close[aria-disabled="false"]', { timeout: 10000 });
        await page.keyboard.press('Enter');
        await page.waitForSelector('#advert', { state: 'hidden', timeout: 5000 });
        continue;
      }
      if (q === 14) assert.equal(what, 'Canvas/BittiPanel');
      else {
        assert.equal(what, 'Canvas/DogruPanel', `question ${q + 1} answered right`);
        // The opened panel's button has focus: Enter goes on.
        await page.waitForFunction(() => document.activeElement?.dataset.path === 'Canvas/DogruPanel/Devam', null, { timeout: 5000 });
        await page.keyboard.press('Enter');
      }
      break;
    }
  }
  assert.match(await page.textContent(sel('Canvas/BittiPanel/Skor')), /15/);
  await stored(page, { skor1: '15', altin: String(100 + 2 * 15), acikLeveller: '2' });
  assert.deepEqual(page.errors, []);
});

test("the browser's Back leaves level play for the level selection, and never leaves the game from the menu", async () => {
  const page = await openGame(browser.context, browser.url);
  await press(page, 'Canvas/Languages/TR');
  await sceneShows(page, 'Canvas/Play');
  const address = page.url();

  // In the menu the back key does nothing: Back keeps the player in the game.
  await page.goBack();
  await page.goBack();
  await sceneShows(page, 'Canvas/Play');
  assert.equal(page.url(), address);

  await press(page, 'Canvas/Play');
  await press(page, 'Canvas/Levels');
  await press(page, 'Canvas/Levels/Level1');
  await sceneShows(page, 'Canvas/SoruSistemi/A');
  await page.goBack();
  await sceneShows(page, 'Canvas/Levels/Level1');
  assert.equal(await page.$(sel('Canvas/SoruSistemi/A')), null, 'level play has gone');
  assert.equal(page.url(), address);

  // Escape is the back key as well: from the level selection to the mode choice.
  await page.keyboard.press('Escape');
  await sceneShows(page, 'Canvas/Levels');
  assert.deepEqual(page.errors, []);
});
