// The game played with the keyboard alone (Tab, Enter, A–D, Escape), the
// browser's Back button as the game's back key, and where the focus is when
// an advert comes and goes. Each check waits for what it looks at: the page
// moves its focus once a frame is painted.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  launch, openGame, waitFor, stored, drawnIndices, correctLetter, sel, until, focusIs, tap, tapUntilAdvert,
} from './harness.mjs';

let browser;
beforeEach(async () => {
  browser = await launch();
});
afterEach(async () => {
  await browser.close();
});

const focused = (page) => page.evaluate(() => document.activeElement && document.activeElement.dataset.path);

// Tabs to the button at the path (forwards only, as a player would) and
// presses Enter. It starts once the scene has put its focus on a button.
async function press(page, path) {
  await waitFor(page, path);
  await page.waitForFunction(() => document.activeElement?.matches('#stage button'), null, { timeout: 15000 });
  for (let i = 0; i < 40 && (await focused(page)) !== path; ++i) await page.keyboard.press('Tab');
  assert.equal(await focused(page), path, `Tab reaches ${path}`);
  await page.keyboard.press('Enter');
}

async function sceneShows(page, path) {
  await page.waitForSelector(sel(path), { timeout: 15000 });
}

// Records, at the moment the advert's dialog opens (before any later event
// can be handled), where the focus is, and counts the clicks that reach the
// game's stage while it is open.
function watchAdvert() {
  window.advertOpenedOn = [];
  window.clicksUnderAdvert = 0;
  addEventListener('DOMContentLoaded', () => {
    const advert = document.getElementById('advert');
    new MutationObserver(() => {
      if (advert.open) window.advertOpenedOn.push(document.activeElement?.dataset.advert || document.activeElement?.tagName);
    }).observe(advert, { attributes: true, attributeFilter: ['open'] });
    document.addEventListener('click', (event) => {
      if (advert.open && document.getElementById('stage').contains(event.target)) ++window.clicksUnderAdvert;
    }, { capture: true });
  });
}

test('a whole level with Tab, Enter and A–D; Enters pressed as an advert comes never reach the game under it', async () => {
  await browser.context.addInitScript(watchAdvert);
  const page = await openGame(browser.context, browser.url, '?seed=21');
  const advertOpen = () => page.evaluate(() => document.getElementById('advert').open);
  let burst = false;
  await press(page, 'Canvas/Languages/EN');
  await press(page, 'Canvas/Play');
  await press(page, 'Canvas/Levels');
  await press(page, 'Canvas/Levels/Level1');

  for (let q = 0; q < 15; ++q) {
    await sceneShows(page, 'Canvas/SoruSistemi/A');
    await until(() => drawnIndices(page).length > q);
    // A new question puts focus on its first answer.
    await focusIs(page, 'Canvas/SoruSistemi/A');
    const letter = correctLetter(drawnIndices(page)[q]);
    await page.keyboard.press(q % 2 ? letter.toLowerCase() : String('ABCD'.indexOf(letter) + 1));
    if (q === 4) {
      // The fifth right answer shows an interstitial: Enter pressed again and
      // again from the answer on, until the advert is up and a few times after.
      let after = 0;
      for (let i = 0; i < 300 && after < 5; ++i) {
        await page.keyboard.press('Enter');
        if (await advertOpen()) ++after;
      }
      burst = after === 5;
    }
    for (;;) {
      const what = await (await page.waitForFunction(() =>
        (document.getElementById('advert').open && 'advert') ||
        ['Canvas/DogruPanel', 'Canvas/BittiPanel'].find((p) => document.querySelector(`[data-path="${p}"]`)),
      null, { timeout: 15000 })).jsonValue();
      if (what === 'advert') {
        // Focus is on the advert's close button; Enter closes it once it may close.
        await page.waitForFunction(() => document.activeElement?.dataset.advert === 'close', null, { timeout: 5000 });
        await page.waitForSelector('#advert .ad-close[aria-disabled="false"]', { timeout: 10000 });
        await page.keyboard.press('Enter');
        await page.waitForSelector('#advert', { state: 'hidden', timeout: 5000 });
        continue;
      }
      if (q === 14) assert.equal(what, 'Canvas/BittiPanel');
      else {
        assert.equal(what, 'Canvas/DogruPanel', `question ${q + 1} answered right`);
        // The opened panel's button has focus: Enter goes on.
        await focusIs(page, 'Canvas/DogruPanel/Devam');
        await page.keyboard.press('Enter');
      }
      break;
    }
  }
  assert.ok(burst, 'the fifth right answer showed an advert');
  const opened = await page.evaluate(() => window.advertOpenedOn);
  assert.ok(opened.length >= 1, 'an advert opened');
  assert.deepEqual(opened, opened.map(() => 'close'), 'each advert had the focus on its close button the moment it opened');
  assert.equal(await page.evaluate(() => window.clicksUnderAdvert), 0, 'no click reached the game under an advert');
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

// Two Backs as a browser takes them when the second comes before the page has
// answered the first (the second goes back from where the first went), with
// the CPU slowed: the page must still be the game, the same document.
async function backTwiceAtOnce(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 30 });
  const { currentIndex, entries } = await cdp.send('Page.getNavigationHistory');
  await Promise.all([1, 2].map((back) =>
    cdp.send('Page.navigateToHistoryEntry', { entryId: entries[currentIndex - back].id }).catch(() => {})));
  // The page puts its own entries back once it has taken the Backs.
  await page.waitForFunction(() => history.state?.trivia === 'guard' && history.state.depth === 3, null, { timeout: 30000 });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await cdp.detach();
}

test('Back pressed twice within one frame, with the CPU slowed, stays in the game', async () => {
  const page = await openGame(browser.context, browser.url);
  const address = page.url();
  await tap(page, 'Canvas/Languages/EN');
  await waitFor(page, 'Canvas/Play');
  await page.evaluate(() => { window.sameGame = true; });

  // In the menu the back key does nothing.
  await backTwiceAtOnce(page);
  await waitFor(page, 'Canvas/Play');
  assert.equal(await page.evaluate(() => window.sameGame), true, 'the same page, never left');
  assert.equal(page.url(), address);

  // In level play each Back the page took leads one scene back, never out.
  await tap(page, 'Canvas/Play');
  await tap(page, 'Canvas/Levels');
  await tap(page, 'Canvas/Levels/Level1');
  await waitFor(page, 'Canvas/SoruSistemi/A');
  await backTwiceAtOnce(page);
  await page.waitForSelector(`${sel('Canvas/Levels/Level1')}, ${sel('Canvas/Survival')}`, { timeout: 15000 });
  assert.equal(await page.evaluate(() => window.sameGame), true, 'the same page, never left');
  assert.equal(page.url(), address);
  assert.deepEqual(page.errors, []);
});

// The rewarded advert in the shop and in a level, watched to its end or
// closed early with Enter: the focus goes back to the button the player
// pressed, so Enter plays on.
const rewarded = [
  ['the shop', 'Canvas/Market', 'Canvas/Izle'],
  ['a level', 'Canvas/Play', 'Canvas/UstBar/AltinAl'],
];
for (const [where, way, button] of rewarded) {
  for (const ending of ['watched to its end', 'closed early']) {
    test(`after a rewarded advert in ${where}, ${ending}, the focus is on the button the player pressed`, async () => {
      await browser.context.addInitScript(() => {
        if (!localStorage.getItem('trivia.dil')) localStorage.setItem('trivia.dil', '2');
      });
      const page = await openGame(browser.context, browser.url);
      await tap(page, way);
      if (way === 'Canvas/Play') {
        await tap(page, 'Canvas/Levels');
        await tap(page, 'Canvas/Levels/Level1');
      }
      await waitFor(page, button, { interactable: true });
      await page.waitForFunction(() => /^rewarded loaded$/m.test(window.trivia.command('ads')), null, { timeout: 15000 });
      await press(page, button);
      await page.waitForSelector('#advert[open]', { timeout: 15000 });
      await page.waitForFunction(() => document.activeElement?.dataset.advert === 'close', null, { timeout: 5000 });
      if (ending === 'closed early') await page.keyboard.press('Enter');
      await page.waitForSelector('#advert', { state: 'hidden', timeout: 15000 });
      await focusIs(page, button);
      assert.deepEqual(page.errors, []);
    });
  }
}

test('the focus ring shows for keyboard focus only', async () => {
  const page = await openGame(browser.context, browser.url);
  const ring = () => page.evaluate(() => {
    const el = document.activeElement;
    return el && el.matches('#stage button') ? getComputedStyle(el).outlineStyle !== 'none' : null;
  });
  // A tap leads to the menu, whose first button takes the focus: no ring.
  await tap(page, 'Canvas/Languages/EN');
  await focusIs(page, 'Canvas/Play');
  assert.equal(await ring(), false, 'no ring after a tap');
  // Tab: the ring shows; Enter leads on, and the next scene's focus keeps it.
  await page.keyboard.press('Tab');
  await page.waitForFunction(() => document.activeElement?.matches('#stage button') && document.activeElement.dataset.path !== 'Canvas/Play');
  assert.equal(await ring(), true, 'a ring after Tab');
  await page.keyboard.press('Shift+Tab');
  await focusIs(page, 'Canvas/Play');
  await page.keyboard.press('Enter');
  await focusIs(page, 'Canvas/Levels');
  assert.equal(await ring(), true, 'a ring where Enter led');
  // A tap again: the focus the game moves shows no ring.
  await tap(page, 'Canvas/Levels');
  await focusIs(page, 'Canvas/Levels/Level1');
  assert.equal(await ring(), false, 'no ring after a tap');
});
