// The page as an app: installable (manifest and icons), starting and playing
// with the network off once its service worker is active, and standing still
// while hidden.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, openGame, tap, waitFor, shown, sel, colourOf, colourBecomes, watch, until, browserFrames, siteName, SITE } from './harness.mjs';
import { sha256 } from '../../tools/web/names.mjs';

const MODULE = siteName('trivia.wasm');

let browser;
beforeEach(async () => {
  browser = await launch();
});
afterEach(async () => {
  await browser.close();
});

// Waits until an async check in the page answers true (waitForFunction
// would take the promise itself for true).
async function settles(page, check, timeout = 15000) {
  const end = Date.now() + timeout;
  while (!(await page.evaluate(check))) {
    if (Date.now() > end) throw new Error(`the page never came to ${check}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Waits until the service worker is active; its cache's name.
const activeCache = (page) => page.evaluate(async () => {
  const reg = await navigator.serviceWorker.ready;
  if (reg.active.state !== 'activated')
    await new Promise((r) => reg.active.addEventListener('statechange', () => reg.active.state === 'activated' && r()));
  return (await caches.keys()).find((k) => k.startsWith('trivia-'));
});

test('the manifest installs a standalone portrait app with its icons', async () => {
  const page = await openGame(browser.context, browser.url);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  assert.ok(manifest.theme_color);
  const icons = await page.evaluate(async (list) => Promise.all(list.map(async (icon) => {
    const img = new Image();
    img.src = icon.src;
    await img.decode();
    return { sizes: icon.sizes, purpose: icon.purpose, size: `${img.naturalWidth}x${img.naturalHeight}` };
  })), manifest.icons);
  for (const icon of icons) assert.equal(icon.size, icon.sizes, `icon ${icon.sizes} is that big`);
  assert.deepEqual(icons.map((i) => `${i.sizes} ${i.purpose}`).sort(), ['192x192 any', '512x512 any', '512x512 maskable']);
});

test('once the service worker is active, the game starts and plays with the network off', async () => {
  const page = await openGame(browser.context, browser.url);
  const cache = await activeCache(page);
  assert.match(cache, /^trivia-[0-9a-f]{16}$/, 'one cache, named by the content hash');
  await tap(page, 'Canvas/Languages/EN');
  await waitFor(page, 'Canvas/Play');

  // No network at all: the browser is offline and the server is gone.
  await browser.context.setOffline(true);
  await browser.stopServer();
  await page.reload();
  await shown(page);
  assert.equal((await page.textContent(sel('Canvas/Play'))).trim(), 'Play');
  await tap(page, 'Canvas/Play');
  await tap(page, 'Canvas/Levels');
  await tap(page, 'Canvas/Levels/Level1');
  await waitFor(page, 'Canvas/SoruSistemi/A', { interactable: true });
  const normal = await colourOf(page, 'Canvas/SoruSistemi/A');
  await tap(page, 'Canvas/SoruSistemi/A');
  await colourBecomes(page, 'Canvas/SoruSistemi/A', normal, { not: true });
  await page.waitForSelector(`${sel('Canvas/DogruPanel')}, ${sel('Canvas/YanlisPanel')}, #advert[open]`, { timeout: 10000 });
  assert.deepEqual(page.errors, []);
});

test('offline, the page starts under any address of its folder, with or without a query', async () => {
  const page = await openGame(browser.context, browser.url);
  await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    if (reg.active.state !== 'activated')
      await new Promise((r) => reg.active.addEventListener('statechange', () => reg.active.state === 'activated' && r()));
  });
  await tap(page, 'Canvas/Languages/EN');
  await waitFor(page, 'Canvas/Play');
  await browser.context.setOffline(true);
  await browser.stopServer();
  for (const address of ['?seed=7', 'index.html', 'index.html?ads=none&seed=3', '']) {
    await page.goto(browser.url + address);
    await shown(page);
    assert.equal((await page.textContent(sel('Canvas/Play'))).trim(), 'Play', address);
  }
  // A file the site does not have is the network's to answer, and with none the fetch fails.
  const missing = await page.evaluate(() => fetch('no-such-file.txt').then((r) => `status ${r.status}`, () => 'failed'));
  assert.equal(missing, 'failed');
  assert.deepEqual(page.errors, []);
});

test('a hidden page: game time stops, and goes on when shown again', async () => {
  const page = await openGame(browser.context, browser.url);
  await tap(page, 'Canvas/Languages/EN');
  await tap(page, 'Canvas/Play');
  await tap(page, 'Canvas/Survival');
  await waitFor(page, 'Canvas/Zaman');
  const clock = async () => parseFloat(await page.textContent(sel('Canvas/Zaman')));
  await page.waitForFunction((s) => parseFloat(document.querySelector(s).textContent) < 59.5, sel('Canvas/Zaman'), { timeout: 10000 });

  // A headless tab is never hidden for real: the page is told so as a browser tells it.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const stopped = await clock();
  await browserFrames(page, 120);  // two seconds of frames at 60 a second
  assert.equal(await clock(), stopped, 'the survival clock stood still while hidden');
  await setHidden(false);
  await page.waitForFunction(([s, t]) => parseFloat(document.querySelector(s).textContent) < t - 0.2,
    [sel('Canvas/Zaman'), stopped], { timeout: 10000 });
  assert.deepEqual(page.errors, []);
});

test('a site without its module says so, in words, instead of a blank page', async () => {
  await browser.close();
  const broken = fs.mkdtempSync(path.join(os.tmpdir(), 'trivia-site-'));
  fs.cpSync(SITE, broken, { recursive: true });
  fs.rmSync(path.join(broken, MODULE));
  browser = await launch({ site: broken });
  try {
    const page = watch(await browser.context.newPage());
    await page.goto(browser.url);
    await page.waitForSelector('#failure:not([hidden])', { timeout: 10000 });
    assert.match(await page.textContent('#failure'), /could not start: trivia\.wasm: 404/);
  } finally {
    fs.rmSync(broken, { recursive: true, force: true });
  }
});

test('a new build is taken at the next start, never under a running game, and the old cache goes', async () => {
  await browser.close();
  const live = fs.mkdtempSync(path.join(os.tmpdir(), 'trivia-site-'));
  fs.cpSync(SITE, live, { recursive: true });
  browser = await launch({ site: live });
  try {
    const ready = (page) => page.evaluate(async () => {
      const reg = await navigator.serviceWorker.ready;
      if (reg.active.state !== 'activated')
        await new Promise((r) => reg.active.addEventListener('statechange', () => reg.active.state === 'activated' && r()));
    });
    const caches = (page) => page.evaluate(async () => (await window.caches.keys()).filter((k) => k.startsWith('trivia-')));
    const build = (page) => page.evaluate(() => document.querySelector('meta[name="build"]')?.content || 'one');
    let page = await openGame(browser.context, browser.url);
    await ready(page);
    const [first] = await caches(page);
    // The game as the worker serves it (the first visit's page came from the network).
    await page.reload();
    await shown(page);
    assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller));

    // The next build on the server: another page, another worker, another
    // hash, and the worker holds the new page's SHA-256 as the build writes it.
    const index = path.join(live, 'index.html');
    const page2 = fs.readFileSync(index, 'utf8').replace('<title>', '<meta name="build" content="two">\n<title>');
    fs.writeFileSync(index, page2);
    const sw = path.join(live, 'sw.js');
    fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const CACHE = 'trivia-[0-9a-f]+';/, "const CACHE = 'trivia-00000000000000aa';")
      .replace(/"\.\/":"[0-9a-f]+"/, () => `"./":"${sha256(page2)}"`));

    // A cache an older build left, of the files by their plain names, goes too.
    await page.evaluate(async () => (await caches.open('trivia-0123456789abcdef')).put('trivia.wasm', new Response('old')));
    // The browser looks for a new worker (as it does at each start); it
    // installs beside the running game and waits.
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await settles(page, async () => !!(await navigator.serviceWorker.getRegistration()).waiting, 30000);
    // A reload while the game is open: still the build it started with.
    await page.reload();
    await shown(page);
    assert.equal(await build(page), 'one');

    // The next start, once no page of the old build is open. (A start that
    // races the old page's unloading is still the old build's, and keeps the
    // new worker waiting while it is open: each try leaves the browser longer
    // to let the new worker take over before the next one.)
    await page.close();
    const taken = async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return !!reg && !!reg.active && !reg.waiting && (await window.caches.keys()).includes('trivia-00000000000000aa');
    };
    for (let start = 0; ; ++start) {
      await new Promise((r) => setTimeout(r, 250 * 2 ** start));
      page = await openGame(browser.context, browser.url);
      try {
        await settles(page, taken, 5000);
        break;
      } catch (error) {
        if (start === 4) throw error;
        await page.close();
      }
    }
    await page.reload();
    await shown(page);
    assert.equal(await build(page), 'two');
    const after = await caches(page);
    assert.deepEqual(after, ['trivia-00000000000000aa'], `the old caches (${first}, an older build's) are gone`);
  } finally {
    fs.rmSync(live, { recursive: true, force: true });
  }
});

// A site being put in place, its page already another build's than its
// worker: the worker keeps nothing of it and gives up its install (the
// browser tries again at a later start), and the game plays on from the network.
test("a worker whose build is not the page's installs nothing", async () => {
  await browser.close();
  const mixed = fs.mkdtempSync(path.join(os.tmpdir(), 'trivia-site-'));
  fs.cpSync(SITE, mixed, { recursive: true });
  const index = path.join(mixed, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>', '<meta name="build" content="next">\n<title>'));
  browser = await launch({ site: mixed });
  try {
    const served = [];
    browser.server.on('request', (req) => served.push(req.url));
    const page = await openGame(browser.context, browser.url);
    // The worker took the browser's copy of the page, then the server's, and neither was its build's.
    await until(() => served.includes('/sw.js') && served.filter((u) => u === '/').length === 2, 15000);
    await settles(page, async () => !(await navigator.serviceWorker.getRegistration()));
    assert.deepEqual(await page.evaluate(() => caches.keys()), [], 'no cache is kept');
    assert.ok(await page.evaluate(() => !navigator.serviceWorker.controller));
    await tap(page, 'Canvas/Languages/EN');
    await waitFor(page, 'Canvas/Play');
    assert.deepEqual(page.errors, []);
  } finally {
    fs.rmSync(mixed, { recursive: true, force: true });
  }
});

test('a cached module damaged on the disk is fetched again and the game starts, its progress kept', async () => {
  let page = await openGame(browser.context, browser.url);
  const cache = await activeCache(page);
  await tap(page, 'Canvas/Languages/FR');
  await waitFor(page, 'Canvas/Play');
  await page.reload();
  await shown(page);
  assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'served by the worker');

  const damage = () => page.evaluate(async ([name, file]) => {
    const c = await caches.open(name);
    const bytes = new Uint8Array(await (await c.match(file)).arrayBuffer());
    bytes.fill(0xff, 5000, 6000);
    await c.put(file, new Response(bytes, { headers: { 'content-type': 'application/wasm' } }));
  }, [cache, MODULE]);
  const cachedSum = () => page.evaluate(async ([name, file]) => {
    const bytes = await (await (await caches.open(name)).match(file)).arrayBuffer();
    return [...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))].map((b) => b.toString(16).padStart(2, '0')).join('');
  }, [cache, MODULE]);
  const whole = await cachedSum();

  // Offline, nothing whole can be had: the page says it could not start, and does not try again and again.
  await damage();
  await browser.context.setOffline(true);
  page.logLines.length = 0;
  await page.reload();
  await page.waitForSelector('#failure:not([hidden])', { timeout: 15000 });
  assert.match(await page.textContent('#failure'), /could not start/);
  assert.ok(page.logLines.some((l) => /its cached copy: damaged, and the network cannot be reached/.test(l)), page.logLines.join('\n'));

  // Online again: the next start fetches a whole copy and plays on the progress it had.
  await browser.context.setOffline(false);
  await page.reload();
  await shown(page);
  assert.equal((await page.textContent(sel('Canvas/Play'))).trim(), 'Jouer');
  assert.equal(await cachedSum(), whole, 'the cache holds the build\'s module again');
  await page.reload();
  await shown(page);
  assert.ok(page.logLines.filter((l) => l.includes('its cached copy:')).length <= 2);
});

test('a bad ?seed= is refused with a line saying what it takes', async () => {
  const page = watch(await browser.context.newPage());
  for (const seed of ['abc', '-1', '18446744073709551616', '1e3']) {
    await page.goto(`${browser.url}?seed=${seed}`);
    await page.waitForSelector('#failure:not([hidden])', { timeout: 10000 });
    assert.equal(await page.textContent('#failure'),
      `The game could not start: ?seed= takes a whole number from 0 to 18446744073709551615, not "${seed}"`);
  }
  await page.goto(`${browser.url}?seed=18446744073709551615`);
  await shown(page);
  assert.deepEqual(page.errors, []);
});
