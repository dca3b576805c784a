// Quit in a browser: a tab cannot close itself, so the page says goodbye in
// the player's language, the game under it stopped, with a button that
// starts the game again on what is stored.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openGame, tap, waitFor, putStore, shown, stored, sel } from './harness.mjs';

let browser;
beforeEach(async () => {
  browser = await launch();
});
afterEach(async () => {
  await browser.close();
});

const label = (page, path) => page.$eval(`${sel(path)} .line`, (el) => el.textContent.trim());

const cases = [
  // A player who chose Turkish at the first launch.
  { name: 'Turkish', lang: 'tr', choose: 'TR', gold: '100', goodbye: 'Güle güle!', again: 'Yeniden oyna', play: 'Oyna' },
  // A player with Spanish and 345 gold stored from an earlier visit.
  { name: 'Spanish', lang: 'es', stored: { dil: '3', altin: '345' }, gold: '345', goodbye: '¡Hasta pronto!', again: 'Volver a jugar', play: 'Jugar' },
];

for (const c of cases) {
  test(`after Quit the page says goodbye in ${c.name} and plays again on what is stored`, async () => {
    const page = await openGame(browser.context, browser.url);
    if (c.stored) {
      await putStore(page, c.stored);
      await page.reload();
      await shown(page);
    } else {
      await tap(page, `Canvas/Languages/${c.choose}`);
    }
    await waitFor(page, 'Canvas/Play');
    await stored(page, { altin: c.gold });
    await tap(page, 'Canvas/Quit');

    await page.waitForFunction(() => document.getElementById('goodbye').open, null, { timeout: 10000 });
    assert.equal(await page.textContent('#goodbye-text'), c.goodbye);
    assert.equal(await page.textContent('#goodbye-play'), c.again);
    assert.equal(await page.getAttribute('#goodbye', 'lang'), c.lang);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'goodbye-play', 'the focus is on the button');
    // Escape leaves the goodbye where it is (the game under it is over).
    await page.keyboard.press('Escape');
    assert.equal(await page.evaluate(() => document.getElementById('goodbye').open), true);

    const reloaded = page.waitForEvent('load');
    await page.click('#goodbye-play');
    await reloaded;
    await shown(page);
    await waitFor(page, 'Canvas/Play');
    assert.equal(await label(page, 'Canvas/Play/Label'), c.play, 'the game starts again in the same language');
    assert.equal(await label(page, 'Canvas/Altin/Miktar'), c.gold, 'with the stored gold');
    assert.equal(await page.evaluate(() => document.getElementById('goodbye').open), false);
    assert.deepEqual(page.errors, []);
  });
}
