// One game at a time in tabs too: a second tab is told that the game plays
// elsewhere and can take it over, the tab it was taken from stops and says
// so, and the stored gold is what the player earned, never undone by a tab
// that played on older values.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openGame, tap, waitFor, shown, stored, tapUntilAdvert, watch, sel, goldShows } from './harness.mjs';

let browser;
beforeEach(async () => {
  browser = await launch();
});
afterEach(async () => {
  await browser.close();
});

// A rewarded advert in the market: 20 gold once it has played. The player
// looks at that tab (a tab at the back gets no animation frames).
async function earn(page, gold) {
  await page.bringToFront();
  await tap(page, 'Canvas/Market');
  await tapUntilAdvert(page, 'Canvas/Izle');
  await page.waitForSelector('#advert', { state: 'hidden', timeout: 15000 });
  await stored(page, { altin: String(gold) });
  await tap(page, 'Canvas/Menu');
  await waitFor(page, 'Canvas/Play');
}

async function panelSays(page, text, button) {
  await page.waitForFunction((t) => document.getElementById('tabs').open && document.getElementById('tabs-text').textContent === t,
    text, { timeout: 15000 });
  assert.equal(await page.textContent('#tabs-play'), button);
}

test('a second tab is told the game plays elsewhere; taking over, and taking back, keep every gold earned', async () => {
  const a = await openGame(browser.context, browser.url);
  await tap(a, 'Canvas/Languages/ES');
  await waitFor(a, 'Canvas/Play');
  await earn(a, 120);

  // The second tab starts no game: it says so, in the player's language.
  const b = watch(await browser.context.newPage());
  await b.goto(browser.url);
  await panelSays(b, 'El juego está abierto en otra pestaña.', 'Jugar aquí');
  assert.equal(await b.$$eval('#stage button', (l) => l.length), 0, 'no game behind the panel');

  await b.bringToFront();
  await b.click('#tabs-play');
  await shown(b);
  await panelSays(a, 'El juego se está jugando ahora en otra pestaña.', 'Jugar aquí');
  await earn(b, 140);  // from the 120 that tab A earned

  // Back to the first tab: it starts again on what is stored, and the other stops.
  await a.bringToFront();
  // A tab that was taken over starts again from what is stored: it reloads.
  const reloaded = a.waitForEvent('load');
  await a.click('#tabs-play');
  await reloaded;
  await shown(a);
  await panelSays(b, 'El juego se está jugando ahora en otra pestaña.', 'Jugar aquí');
  await earn(a, 160);
  await tap(a, 'Canvas/Play');
  await tap(a, 'Canvas/Levels');
  await tap(a, 'Canvas/Levels/Level1');
  await goldShows(a, 160);
  assert.deepEqual([...a.errors, ...b.errors], []);
});

test('without Web Locks or a channel between tabs, an older tab never writes over a newer one', async () => {
  await browser.context.addInitScript(() => {
    Object.defineProperty(Navigator.prototype, 'locks', { configurable: true, get: () => undefined });
    delete window.BroadcastChannel;
  });
  const a = await openGame(browser.context, browser.url);
  await tap(a, 'Canvas/Languages/EN');
  await waitFor(a, 'Canvas/Play');
  await earn(a, 120);

  // The newest tab plays, on what is stored.
  const b = await openGame(browser.context, browser.url);
  await waitFor(b, 'Canvas/Play');
  await earn(b, 140);
  await earn(b, 160);

  // Tab A was not told, and plays on its 120: its reward is not written, and it stops.
  await a.bringToFront();
  await tap(a, 'Canvas/Market');
  await tapUntilAdvert(a, 'Canvas/Izle');
  await panelSays(a, 'The game is now playing in another tab.', 'Play here');
  assert.equal((await stored(b, { altin: '160' })).altin, '160');
  assert.deepEqual([...a.errors, ...b.errors], []);
});

// A reload asks for the lock while the page it replaces may still hold it:
// the tab is the same, so it plays, and never says that another tab does.
test('a reload plays again in the same tab, never told that the game plays elsewhere', async () => {
  const page = await openGame(browser.context, browser.url);
  await tap(page, 'Canvas/Languages/EN');
  await waitFor(page, 'Canvas/Play');
  for (let i = 0; i < 8; ++i) {
    await page.reload();
    await shown(page);
    await waitFor(page, 'Canvas/Play');
    assert.equal(await page.evaluate(() => document.getElementById('tabs').open), false, `reload ${i + 1}`);
  }
  assert.deepEqual(page.errors, []);
});
