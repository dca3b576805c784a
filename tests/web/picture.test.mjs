// The start's picture: the screen a player lands on is shown and takes taps
// before the module is ready (a new player's language choice, built into the
// page; a returning player's menu, kept by the page), and what the player did
// on it reaches the game once it runs. The module's compile is held back
// here until the test lets it go, so every move is made on the picture.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { launch, watch, shown, stored, tap, waitFor, focusIs, siteName } from './harness.mjs';

let browser;
beforeEach(async () => {
  browser = await launch();
  // Until window.releaseModule(), the page's module does not compile.
  await browser.context.addInitScript(() => {
    const held = new Promise((resolve) => { window.releaseModule = resolve; });
    for (const name of ['compile', 'compileStreaming']) {
      const real = WebAssembly[name];
      WebAssembly[name] = (...args) => held.then(() => real.apply(WebAssembly, args));
    }
  });
});
afterEach(async () => {
  await browser.close();
});

const shot = (path) => `#picture button[data-picture="${path}"]`;
const pictureUp = (page) => page.waitForSelector('#picture:not([hidden])', { timeout: 15000 });
const pictureGone = (page) => page.waitForSelector('#picture', { state: 'detached', timeout: 15000 });
const gameDrew = (page) => page.$('#stage [data-path]').then((el) => el !== null);
const release = (page) => page.evaluate(() => window.releaseModule());
// The kept picture, once the page has kept one of `scene`.
const keptPicture = (page, scene) => page.waitForFunction((s) => {
  const kept = JSON.parse(localStorage.getItem('trivia-picture') || 'null');
  return kept && kept.scene === s && kept.html;
}, scene, { timeout: 15000 }).then((h) => h.jsonValue());

// A player who chose `language` on the first start, its menu kept, then
// `between(page)`; the page reloaded with its picture up. Returns the page
// and the gold the menu showed.
async function returning(language, between = async () => {}) {
  const page = await open(browser.url);
  await release(page);
  await tap(page, `Canvas/Languages/${language}`);
  await waitFor(page, 'Canvas/Play');
  const gold = await page.$eval('[data-path="Canvas/Altin/Miktar"] .line', (el) => el.textContent);
  await keptPicture(page, 0);
  await between(page);
  await page.reload();
  watch(page);
  await pictureUp(page);
  return { page, gold };
}

async function open(url) {
  const page = watch(browser.context.pages().find((p) => p.url() === 'about:blank') || (await browser.context.newPage()));
  await page.goto(url);
  await pictureUp(page);
  return page;
}

test('a new player taps a language on the built picture before the module runs, and the game takes it', async () => {
  const page = await open(browser.url);
  assert.equal(await page.$eval('#picture', (el) => el.dataset.scene), '5');
  await page.tap(shot('Canvas/Languages/ES'));
  assert.equal(await gameDrew(page), false, 'the tap was made before the game drew anything');
  await release(page);
  await pictureGone(page);
  await stored(page, { dil: '3' });
  await waitFor(page, 'Canvas/Play');
  await page.waitForFunction(() => document.documentElement.lang === 'es');
  assert.deepEqual(page.errors, []);
});

test('a returning player finds the menu kept as it was, and Enter on a button focused on it taps it once the game runs', async () => {
  const { page, gold } = await returning('FR');
  assert.equal(await page.$eval('#picture', (el) => el.dataset.scene), '0');
  assert.equal(await page.$eval('#picture [data-picture="Canvas/Altin/Miktar"] .line', (el) => el.textContent), gold);
  assert.equal(await page.$eval(`${shot('Canvas/Play')} .line`, (el) => el.textContent), 'Jouer');
  // The keyboard's focus on the picture's Play, then Enter.
  await page.$eval(shot('Canvas/Play'), (el) => el.focus());
  await page.keyboard.press('Enter');
  assert.equal(await gameDrew(page), false);
  await release(page);
  await pictureGone(page);
  await waitFor(page, 'Canvas/Survival');
  assert.match(await page.evaluate(() => window.trivia.command('sound')), /played sounds\/click\.wav 1\b/, 'Play was tapped once');
  assert.equal(await page.$('[data-path="Canvas/Play"]'), null);
});

test('a tap and a Back on the kept menu reach the game in their order, and Back never leaves the page', async () => {
  const { page } = await returning('EN');
  const address = page.url();
  await page.tap(shot('Canvas/Play'));
  await page.goBack();
  assert.equal(await gameDrew(page), false);
  assert.equal(page.url(), address);
  await release(page);
  await pictureGone(page);
  // Play, then Back from the mode choice: the menu again, with Play's one click played.
  await page.waitForFunction(() => /played sounds\/click\.wav 1\b/.test(window.trivia.command('sound')), null, { timeout: 15000 });
  await waitFor(page, 'Canvas/Play');
  assert.equal(await page.$('[data-path="Canvas/Survival"]'), null);
  assert.equal(page.url(), address);
  assert.deepEqual(page.errors, []);
});

test('a kept picture the focus was on hands the focus to the game\'s own button', async () => {
  const { page } = await returning('EN');
  await page.$eval(shot('Canvas/Market'), (el) => el.focus());
  await release(page);
  await pictureGone(page);
  await focusIs(page, 'Canvas/Market');
});

test('a kept menu gives way to the language choice when the game starts there (the stored progress is gone)', async () => {
  // The progress cleared, the kept picture not: the game starts on the language choice.
  const { page } = await returning('EN', (p) => p.evaluate(() => new Promise((done) => {
    const r = indexedDB.open('trivia');
    r.onsuccess = () => {
      const tx = r.result.transaction('progress', 'readwrite');
      tx.objectStore('progress').clear();
      tx.oncomplete = () => { r.result.close(); done(); };
    };
  })));
  assert.equal(await page.$eval('#picture', (el) => el.dataset.scene), '0');
  await page.tap(shot('Canvas/Play'));
  await release(page);
  await pictureGone(page);
  await waitFor(page, 'Canvas/Languages/EN');
  assert.match(await page.evaluate(() => window.trivia.command('scene')), /^5 /);
  assert.deepEqual(await page.$$eval('#stage button[data-path]', (all) => all.map((b) => getComputedStyle(b).visibility)).then((v) => [...new Set(v)]), ['visible']);
  assert.equal((await stored(page, {})).dil, null);
});

test('a kept picture is read as untrusted markup: only what the page draws is shown, and a picture of another build is not', async () => {
  const build = siteName('trivia.wasm');
  const kept = (html, more = {}) => JSON.stringify({ build, scene: 0, html, ...more });
  const play = (attributes = '', inside = '') => `<button class="node" type="button" data-picture="Canvas/Play" ${attributes}>` +
    `<span class="txt centre"><span class="line">Play</span></span>${inside}</button>`;
  let page = await open(browser.url);
  const showing = async (text) => {
    await page.evaluate((t) => localStorage.setItem('trivia-picture', t), text);
    await page.reload();
    page = watch(page);
    await pictureUp(page);
    return page.$eval('#picture', (box) => ({ scene: box.dataset.scene, html: box.innerHTML, hacked: window.hacked }));
  };

  // All that the page draws: its classes, styles (colours, moves), labels with entities.
  const ours = play('style="left: 10px; top: 20px; width: 300px; height: 100px; transform: translate(4px, -2px) scale(1.5); ' +
    'opacity: 0.5; color: rgb(1, 2, 3); font-weight: bold; font-size: 60px;" aria-label="Play &amp; &quot;win&quot;"') +
    '<span class="node" data-picture="Canvas/Altin"><span aria-hidden="true" class="img asset-altin"></span></span>';
  assert.deepEqual(await showing(kept(ours)), { scene: '0', html: ours, hacked: undefined });
  await page.tap(shot('Canvas/Play'));

  // Anything more, and the built picture (the language choice) is shown instead; nothing of it runs.
  for (const html of [
    play('onclick="window.hacked=1"'),
    play('', '<img src="/nothing.png" onerror="window.hacked=3">'),
    play('', '<script>window.hacked=4</script>'),
    play('', '<svg><script>window.hacked=6</script></svg>'),
    play('', '<a href="javascript:window.hacked=5">link</a><iframe src="/"></iframe>'),
    `${play()}<style>body{display:none}</style>`,
    `${play()}<!-- a comment -->`,
    play('style="background-image: url(/x.png)"'),
    play('style="color: var(--x)"'),
    play('style="color: u&#114;l(/x.png)"'),
    play('style="left: 10px; top: 20px" style="color: red"').replace('class="node"', 'class="node evil"'),
    play().replace('type="button"', 'type="submit"'),
    play().replace('<span class="txt centre">', '<span class="txt centre" role="link">'),
    play('hidden'),
    // Many readings of one style, none of them ours: the check still ends (the start would hang if it did not).
    play(`style="${'left: 1px '.repeat(3000)}x"`),
  ]) {
    const seen = await showing(kept(html));
    assert.equal(seen.scene, '5', html.slice(0, 200));
    assert.ok(await page.$(shot('Canvas/Languages/EN')), html.slice(0, 200));
    assert.equal(seen.hacked, undefined, html.slice(0, 200));
  }
  // Not a picture of this page.
  for (const text of [
    kept(play(), { build: 'trivia.0000000000.wasm' }),
    '{ not json',
    kept(play(), { scene: '0' }),
    kept(`<button class="node">${'x'.repeat(70000)}</button>`),
    kept('<span class="node">no button</span>'),
  ]) {
    assert.equal((await showing(text)).scene, '5', text.slice(0, 60));
    assert.ok(await page.$(shot('Canvas/Languages/EN')), text.slice(0, 60));
  }
  await page.tap(shot('Canvas/Languages/EN'));
  assert.equal(await page.evaluate(() => window.hacked), undefined);
  await release(page);
  await pictureGone(page);
  await shown(page);
  assert.deepEqual(page.errors, []);
});
