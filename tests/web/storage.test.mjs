// Saved progress in IndexedDB: written as the game plays, all seven values
// kept across a reload, a damaged value read as 0 for its key alone, the
// progress of older builds (localStorage) carried over once, and a game that
// starts and plays from memory, saying so, whatever the browser refuses.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openGame, tap, waitFor, shown, store, stored, putStore, sel, goldShows, tapUntilAdvert, until, drawnIndices, correctLetter, watch } from './harness.mjs';

let browser;
beforeEach(async () => {
  browser = await launch();
});
afterEach(async () => {
  await browser.close();
});

const put = putStore;
const notice = '#stage .save-notice';

const levelLabels = (page) => Promise.all([1, 2, 3].map((n) => page.textContent(sel(`Canvas/Levels/Level${n}`))));

async function toLevels(page) {
  await tap(page, 'Canvas/Play');
  await tap(page, 'Canvas/Levels');
  await waitFor(page, 'Canvas/Levels/Level3');
}

test('a reload keeps all seven values, the ones the game wrote included', async () => {
  const page = await openGame(browser.context, browser.url);
  await put(page, { dil: '3', altin: '345', level: '2', acikLeveller: '3', skor1: '12', skor2: '11', skor3: '4' });
  await page.reload();
  await shown(page);
  // The game wrote gold itself: the market's advert, watched to the end.
  await tap(page, 'Canvas/Market');
  await tapUntilAdvert(page, 'Canvas/Izle');
  await page.waitForSelector('#advert', { state: 'hidden', timeout: 15000 });
  const before = await stored(page, { altin: '365' });

  await page.reload();
  await shown(page);
  assert.deepEqual(await store(page), before);
  assert.deepEqual(before, { dil: '3', altin: '365', level: '2', acikLeveller: '3', skor1: '12', skor2: '11', skor3: '4' });
  // And the game reads them: Spanish labels, three levels open with their bests.
  assert.equal((await page.textContent(sel('Canvas/Play'))).trim(), 'Jugar');
  await toLevels(page);
  const labels = await levelLabels(page);
  assert.match(labels[0], /12/);
  assert.match(labels[1], /11/);
  assert.match(labels[2], /\b4\b/);
  for (let n = 1; n <= 3; ++n)
    assert.equal(await page.getAttribute(sel(`Canvas/Levels/Level${n}`), 'aria-disabled'), null, `level ${n} is open`);
});

test('a damaged value reads 0 for its key alone; the other six are kept', async () => {
  const damaged = [
    ['skor2', 'eleven'],
    ['skor2', '99999999999'],  // past 32 bits
    ['skor2', '12abc'],
  ];
  for (const [key, text] of damaged) {
    const page = await openGame(browser.context, browser.url);
    await put(page, { dil: '2', altin: '77', level: '1', acikLeveller: '3', skor1: '13', skor2: '10', skor3: '6' });
    await put(page, { [key]: text });
    page.logLines.length = 0;
    await page.reload();
    await shown(page);
    await toLevels(page);
    const labels = await levelLabels(page);
    assert.match(labels[0], /13/, `${text}: level 1 keeps its best`);
    assert.doesNotMatch(labels[1], /10/, `${text}: the damaged best is not shown`);
    assert.match(labels[1], /\b0\b/, `${text}: the damaged best reads 0`);
    assert.match(labels[2], /\b6\b/, `${text}: level 3 keeps its best`);
    await until(() => page.logLines.some((l) => l.startsWith(`store: key "${key}"`)));
    const saved = await store(page);
    assert.deepEqual(saved, { dil: '2', altin: '77', level: '1', acikLeveller: '3', skor1: '13', skor2: text, skor3: '6' },
      `${text}: nothing is rewritten by reading`);
    await page.close();
  }
});

test('a browser that refuses writes: the game says so on screen, plays on, keeps gold while open, and saves it all once it can', async () => {
  // A full quota: each transaction that writes the progress is aborted, as the browser aborts it.
  await browser.context.addInitScript(() => {
    const put = IDBObjectStore.prototype.put;
    window.refuseWrites = true;
    IDBObjectStore.prototype.put = function (...args) {
      const request = put.apply(this, args);
      if (window.refuseWrites && this.name === 'progress') this.transaction.abort();
      return request;
    };
  });
  const page = await openGame(browser.context, browser.url, '?seed=4');
  await tap(page, 'Canvas/Languages/EN');  // a first launch: the language and 100 gold are written
  await waitFor(page, 'Canvas/Play');
  await until(() => page.logLines.some((l) => l.startsWith('storage: cannot write')));
  await page.waitForSelector(`${notice}:not([hidden])`, { timeout: 5000 });
  assert.equal(await page.textContent(notice), 'Progress cannot be saved: if you close the game, the latest changes will be lost');
  assert.equal(await page.getAttribute(notice, 'role'), 'status', 'a screen reader is told too');
  // It lies over the foot of the stage, and taps go through it to the game.
  const box = await page.$eval(notice, (el) => {
    const r = el.getBoundingClientRect(), s = document.getElementById('stage').getBoundingClientRect();
    return { top: (r.top - s.top) / s.height, bottom: (r.bottom - s.top) / s.height, events: getComputedStyle(el).pointerEvents };
  });
  assert.ok(box.top > 0.9 && box.bottom <= 1.001, `the notice is at the foot of the stage: ${JSON.stringify(box)}`);
  assert.equal(box.events, 'none');
  assert.equal((await page.textContent(sel('Canvas/Play'))).trim(), 'Play', 'the chosen language holds');

  await tap(page, 'Canvas/Market');
  await tapUntilAdvert(page, 'Canvas/Izle');
  await page.waitForSelector('#advert', { state: 'hidden', timeout: 15000 });
  await tap(page, 'Canvas/Menu');
  await tap(page, 'Canvas/Play');
  await tap(page, 'Canvas/Levels');
  await tap(page, 'Canvas/Levels/Level1');
  // The balance as it shows (a screen reader hears it with its unit).
  await goldShows(page, 120);
  assert.equal(await page.$eval(notice, (el) => el.hidden), false, 'still not saving');
  assert.equal((await store(page)).altin, null);

  // Room again: the next write (a right answer's 2 gold) takes every value the game holds.
  await page.evaluate(() => { window.refuseWrites = false; });
  await until(() => drawnIndices(page).length > 0);
  await tap(page, `Canvas/SoruSistemi/${correctLetter(drawnIndices(page)[0])}`, { interactable: true });
  await stored(page, { altin: '122', dil: '2' });  // the language refused at first is stored now
  await page.waitForSelector(notice, { state: 'hidden', timeout: 5000 });
  assert.deepEqual(page.errors, []);
});

// A reload or a closed tab drops a transaction still on its way: the change
// is kept in the page's journal, and the next start of the progress puts it in.
test('a change whose write had not committed when the page went is kept at the next start', async () => {
  await browser.context.addInitScript(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      const request = put.apply(this, args);
      if (window.dropWrites && this.name === 'progress') this.transaction.abort();
      return request;
    };
  });
  const page = await openGame(browser.context, browser.url);
  await tap(page, 'Canvas/Languages/EN');
  await waitFor(page, 'Canvas/Play');
  await stored(page, { dil: '2', altin: '100' });
  await page.evaluate(() => { window.dropWrites = true; });
  await tap(page, 'Canvas/Market');
  await tapUntilAdvert(page, 'Canvas/Izle');
  await page.waitForSelector('#advert', { state: 'hidden', timeout: 15000 });
  await page.waitForFunction(() => JSON.parse(localStorage.getItem('trivia-journal'))?.values?.altin === '120', null, { timeout: 10000 });
  assert.equal((await store(page)).altin, '100', 'the reward never reached the database');

  await page.reload();  // a new page: its writes go through
  await shown(page);
  await stored(page, { dil: '2', altin: '120' });
  await page.waitForFunction(() => localStorage.getItem('trivia-journal') === null, null, { timeout: 10000 });
  await tap(page, 'Canvas/Market');  // and the game plays on it
  await page.waitForFunction((s) => document.querySelector(`${s} .line`)?.textContent.trim() === '120',
    sel('Canvas/Altin/Miktar'), { timeout: 10000 });
  assert.deepEqual(page.errors, []);
});

test('progress of an older build in localStorage is carried over once, then no longer read', async () => {
  const page = watch(await browser.context.newPage());
  // A page of the site's origin that is not the game: the older build's keys, as it left them.
  await page.goto(`${browser.url}manifest.webmanifest`);
  await page.evaluate(() => {
    const old = { dil: '3', altin: '345', level: '2', acikLeveller: '3', skor1: '12', skor2: '11', skor3: '4' };
    for (const [k, v] of Object.entries(old)) localStorage.setItem(`trivia.${k}`, v);
    localStorage.setItem('other.site.key', 'kept');
  });
  await page.goto(browser.url);
  await shown(page);
  assert.equal((await page.textContent(sel('Canvas/Play'))).trim(), 'Jugar');
  const carried = { dil: '3', altin: '345', level: '2', acikLeveller: '3', skor1: '12', skor2: '11', skor3: '4' };
  assert.deepEqual(await stored(page, carried), carried);
  // The older build's keys go; the page's own (its kept picture) and others' stay.
  await page.waitForFunction(() => !Object.keys(localStorage).some((k) => k.startsWith('trivia.')), null, { timeout: 5000 });
  assert.equal(await page.evaluate(() => localStorage.getItem('other.site.key')), 'kept');

  // The older build writes again (a tab of it still open): never read back.
  await page.evaluate(() => {
    localStorage.setItem('trivia.altin', '999');
    localStorage.setItem('trivia.dil', '1');
  });
  await page.reload();
  await shown(page);
  assert.equal((await page.textContent(sel('Canvas/Play'))).trim(), 'Jugar');
  await toLevels(page);
  await tap(page, 'Canvas/Levels/Level1');
  await goldShows(page, 345);
  const after = { ...carried, level: '1' };  // the level just chosen
  assert.deepEqual(await stored(page, after), after);
  assert.deepEqual(page.errors, []);
});

test('whatever the browser refuses, the game starts, plays a question from memory and says progress is not saved', async () => {
  const refusals = [
    ['site data blocked by the browser', { preferences: { profile: { default_content_setting_values: { cookies: 2 } } } }],
    ['no IndexedDB and no localStorage', { init: () => {
      for (const name of ['indexedDB', 'localStorage']) Object.defineProperty(window, name, { configurable: true, get: () => undefined });
    } }],
    ['IndexedDB refused on access', { init: () => {
      Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => { throw new DOMException('The operation is insecure.', 'SecurityError'); } });
    } }],
    ['an open that fails', { init: () => {
      IDBFactory.prototype.open = function () {
        const request = {};
        setTimeout(() => {
          request.error = new DOMException('The user denied permission to access the database.', 'UnknownError');
          request.onerror();
        }, 0);
        return request;
      };
    } }],
    ['an open that never answers', { init: () => { IDBFactory.prototype.open = () => ({}); } }],
  ];
  await browser.close();
  for (const [what, { preferences, init }] of refusals) {
    browser = await launch({ preferences });
    if (init) await browser.context.addInitScript(init);
    const page = await openGame(browser.context, browser.url, '?seed=4');
    await tap(page, 'Canvas/Languages/EN');
    await waitFor(page, 'Canvas/Play');
    await page.waitForSelector(`${notice}:not([hidden])`, { timeout: 5000 });
    assert.equal(await page.textContent(notice), 'Progress cannot be saved: if you close the game, the latest changes will be lost', what);
    await until(() => page.logLines.some((l) => l.startsWith('storage: cannot open the saved progress')));
    await toLevels(page);
    await tap(page, 'Canvas/Levels/Level1');
    await until(() => drawnIndices(page).length > 0);
    await tap(page, `Canvas/SoruSistemi/${correctLetter(drawnIndices(page)[0])}`, { interactable: true });
    await goldShows(page, 102);
    assert.equal(await page.$eval(notice, (el) => el.hidden), false, `${what}: still not saving`);
    assert.deepEqual(page.errors, [], what);
    await browser.close();
  }
  browser = await launch();
});
