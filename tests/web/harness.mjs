// What the browser tests share: the site served on the loopback address,
// Debian's chromium driven by playwright-core in a phone-sized touch context
// with a fresh profile, and the moves of a player (tap a shown object by its
// path, wait for the game to show something, sit out an advert).
//
// The site is build-web/site (make web), or TRIVIA_WEB_SITE. The browser is
// TRIVIA_CHROMIUM, else the first of chromium / chromium-browser on PATH.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../../tools/web/serve.mjs';
import { siteFile } from '../../tools/web/names.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE = path.resolve(process.env.TRIVIA_WEB_SITE || path.join(repo, 'build-web/site'));
export const KEYS = ['dil', 'altin', 'level', 'acikLeveller', 'skor1', 'skor2', 'skor3'];
export const PHONE = { width: 360, height: 640 };

// The built site's name of a file the page knows as `plain` ("trivia.wasm"
// is "trivia.<hash>.wasm" there).
export const siteName = (plain) => siteFile(SITE, plain);

export function findChromium() {
  if (process.env.TRIVIA_CHROMIUM) return process.env.TRIVIA_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (tools/deps.sh installs it; TRIVIA_CHROMIUM names another)');
}

// Serves the site and opens a browser profile of its own (or `profile`, a
// folder kept after close(); `preferences` are written into a new one's
// Default/Preferences before the browser starts; `port` serves on that
// port, the origin of an earlier run; `touch: false` makes a desktop with a
// mouse instead of a phone). `server` is the site's HTTP server.
// Call close() after.
export async function launch({ reducedMotion = 'no-preference', viewport = PHONE, site = SITE, profile: kept = null, preferences = null, port = 0, touch = true } = {}) {
  if (!fs.existsSync(path.join(SITE, 'index.html')) || !fs.existsSync(path.join(SITE, 'sw.js')))
    throw new Error(`${SITE} holds no built site: run make web`);
  const { server, url } = await serve(site, port);
  const profile = kept || fs.mkdtempSync(path.join(os.tmpdir(), 'trivia-web-'));
  if (preferences) {
    fs.mkdirSync(path.join(profile, 'Default'), { recursive: true });
    fs.writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify(preferences));
  }
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    viewport,
    screen: viewport,
    deviceScaleFactor: 2,
    isMobile: touch,
    hasTouch: touch,
    reducedMotion,
  });
  let serving = true;
  const stopServer = async () => {
    if (!serving) return;
    serving = false;
    server.closeAllConnections();
    await new Promise((r) => server.close(r));
  };
  const close = async () => {
    await context.close();
    await stopServer();
    if (!kept) fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, url, server, close, stopServer };
}

// Opens the game in a new tab and waits for its first picture. The tab
// records the module's log lines (`page.logLines`).
export async function openGame(context, url, query = '') {
  const page = context.pages().find((p) => p.url() === 'about:blank') || (await context.newPage());
  watch(page);
  await page.goto(url + query);
  await shown(page);
  return page;
}

export function watch(page) {
  if (page.logLines) return page;
  page.logLines = [];
  page.errors = [];
  page.on('console', (m) => page.logLines.push(m.text()));
  page.on('pageerror', (e) => page.errors.push(e.message));
  return page;
}

// Waits for the first picture (the stage holds a button).
export async function shown(page) {
  await page.waitForSelector('#stage button[data-path]', { timeout: 20000 });
  const failure = await page.$eval('#failure', (el) => (el.hidden ? '' : el.textContent));
  if (failure) throw new Error(`the page failed: ${failure}`);
}

export const sel = (path) => `[data-path="${path.replace(/"/g, '\\"')}"]`;

// Waits until the shown object at the path is there (and, for a button, takes taps).
export async function waitFor(page, path, { interactable = false, timeout = 15000 } = {}) {
  await page.waitForFunction(
    ([s, want]) => {
      const el = document.querySelector(s);
      return el && (!want || el.getAttribute('aria-disabled') !== 'true');
    },
    [sel(path), interactable],
    { timeout },
  );
}

// A finger's tap on the shown object at the path.
export async function tap(page, path, options) {
  await waitFor(page, path, options);
  await page.tap(sel(path));
}

// The saved progress as the page keeps it (IndexedDB "trivia", store
// "progress": key -> text), read or written from the page's origin. A
// database the page has not made yet reads as empty and is left unmade.
function progressDb(page, work, arg) {
  return page.evaluate(async ([code, a]) => {
    const db = await new Promise((resolve, reject) => {
      const r = indexedDB.open('trivia');
      r.onupgradeneeded = () => r.transaction.abort();
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => (r.error && r.error.name === 'AbortError' ? resolve(null) : reject(r.error));
    });
    try {
      return await new (async () => {}).constructor('db', 'a', code)(db, a);
    } finally {
      if (db) db.close();
    }
  }, [work, arg]);
}

export async function store(page) {
  return progressDb(page, `
    const out = Object.fromEntries(a.map((k) => [k, null]));
    if (!db) return out;
    const s = db.transaction('progress').objectStore('progress');
    await Promise.all(a.map((k) => new Promise((ok, no) => {
      const r = s.get(k);
      r.onsuccess = () => { out[k] = r.result === undefined ? null : r.result; ok(); };
      r.onerror = () => no(r.error);
    })));
    return out;`, KEYS);
}

// Writes values (texts) into the stored progress; the page reads them at its next start.
export async function putStore(page, values) {
  await page.waitForFunction(() => performance.getEntriesByName('trivia-progress').length > 0, null, { timeout: 20000 });
  await progressDb(page, `
    const tx = db.transaction('progress', 'readwrite', { durability: 'strict' });
    for (const [k, v] of Object.entries(a)) tx.objectStore('progress').put(v, k);
    await new Promise((ok, no) => { tx.oncomplete = ok; tx.onabort = () => no(tx.error); });`, values);
}

// Waits until the gold balance on screen reads `gold` (its visible line: the
// label also holds what a screen reader says, "120 gold").
export async function goldShows(page, gold, timeout = 10000) {
  await page.waitForFunction(([s, g]) => document.querySelector(`${s} .line`)?.textContent.trim() === g,
    [sel('Canvas/UstBar/Altin/Miktar'), String(gold)], { timeout });
}

// Waits until the stored progress holds these values.
export async function stored(page, values, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const now = await store(page);
    if (Object.entries(values).every(([k, v]) => now[k] === v)) return now;
    if (Date.now() > end) throw new Error(`the store never held ${JSON.stringify(values)}: ${JSON.stringify(now)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Sits out an advert: waits until it may close, then taps its close button.
export async function closeAdvert(page, how = 'tap') {
  await page.waitForSelector('#advert .ad-close[aria-disabled="false"]', { timeout: 15000 });
  if (how === 'tap') await page.tap('#advert .ad-close');
  else await page.keyboard.press(how);
  await page.waitForSelector('#advert', { state: 'hidden', timeout: 15000 });
}

// Waits until the keyboard focus is on the shown object at the path (the
// page moves it once the frame is painted).
export async function focusIs(page, path, timeout = 15000) {
  await page.waitForFunction((p) => document.activeElement?.dataset.path === p, path, { timeout });
}

// Counts the page's requests for an animation frame in window.frameRequests,
// from before its first script; with `menu`, the language is chosen, so a
// fresh start shows the menu.
export async function countFrameRequests(context, { menu = true } = {}) {
  await context.addInitScript((chosen) => {
    if (chosen && !localStorage.getItem('trivia.dil')) localStorage.setItem('trivia.dil', '2');
    const ask = window.requestAnimationFrame.bind(window);
    window.frameRequests = 0;
    window.requestAnimationFrame = (fn) => {
      ++window.frameRequests;
      return ask(fn);
    };
  }, menu);
}

// Waits until `n` more frames of game time have passed, run or slept
// through (a page that sleeps has nothing due in them): long enough for
// anything a step started to have shown, whatever the machine's speed.
export async function framesPass(page, n) {
  const from = await page.evaluate(() => window.trivia.clock);
  await page.waitForFunction(([f, k]) => window.trivia.clock >= f + k / 60 - 1e-9, [from, n], { timeout: 30000, polling: 20 });
}

// From now on, what the live region says, as a screen reader hears it: each
// text it comes to hold, in order. The record is the test's (the page keeps
// none); the function returned reads it.
export async function hearLive(page) {
  await page.evaluate(() => {
    if (window.heardLive) return;
    const heard = (window.heardLive = []);
    const live = document.getElementById('live');
    new MutationObserver(() => {
      if (live.textContent) heard.push(live.textContent);
    }).observe(live, { childList: true, characterData: true, subtree: true });
  });
  return () => page.evaluate(() => window.heardLive);
}

// Waits a number of the browser's animation frames: real time passing, as
// the page sees it, whether or not game time runs.
export const browserFrames = (page, n) => page.evaluate((left) => new Promise((done) => {
  const step = () => (--left > 0 ? requestAnimationFrame(step) : done());
  requestAnimationFrame(step);
}), n);

// The draws of the level game, from its log: "<index> bu sayı eklendi".
export function drawnIndices(page) {
  return page.logLines.map((l) => /^(\d+) bu sayı eklendi/.exec(l)).filter(Boolean).map((m) => Number(m[1]));
}

// Every bank's entry i has its correct answer at the letter i mod 4.
export const correctLetter = (index) => 'ABCD'[index % 4];

// Waits for something the page reported to this process (a log line, say).
export async function until(check, timeout = 10000) {
  const end = Date.now() + timeout;
  while (!check()) {
    if (Date.now() > end) throw new Error(`waited ${timeout} ms in vain for ${check}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

// The answers a player who knows the films gives: question text -> letter,
// from the shipped question file of a language ("tr", "en", "es", "fr").
export function answerBook(language) {
  const text = fs.readFileSync(path.join(repo, 'content/questions', `${language}.txt`), 'utf8');
  const book = new Map();
  let question = null;
  for (const line of text.split('\n')) {
    if (line.trimStart().startsWith('#')) continue;
    const q = /^question:\s*(.*)$/.exec(line);
    if (q) question = q[1].trim();
    const a = /^answer:\s*([ABCD])\s*$/.exec(line);
    if (a && question !== null) {
      book.set(question, a[1]);
      question = null;
    }
  }
  return book;
}

// Taps the button that shows the rewarded advert once the advert has
// loaded (a placement shows only a loaded advert, and its first load
// completes a second of game time after the scene starts), and waits for it.
export async function tapUntilAdvert(page, path) {
  await page.waitForFunction(() => /^rewarded loaded$/m.test(window.trivia.command('ads')), null, { timeout: 15000 });
  await tap(page, path);
  await page.waitForSelector('#advert[open]', { timeout: 15000 });
}

// The colour an object's image is drawn in now.
export async function colourOf(page, path) {
  return page.$eval(`${sel(path)} > .img`, (el) => el.style.backgroundColor);
}

// Waits until the object's image is drawn in `colour` (or, with `not`, in any other).
export async function colourBecomes(page, path, colour, { not = false, timeout = 10000 } = {}) {
  await page.waitForFunction(
    ([s, c, n]) => {
      const el = document.querySelector(`${s} > .img`);
      return el && (el.style.backgroundColor === c) !== n;
    },
    [sel(path), colour, not], { timeout });
}

// After an answer: sits out an interstitial if one shows, and tells which of
// the panels opened.
export async function afterAnswer(page, panels) {
  for (;;) {
    const seen = await page.waitForFunction(
      (ps) => (document.getElementById('advert').open && 'advert') ||
        ps.find((p) => document.querySelector(`[data-path="${p}"]`)),
      panels, { timeout: 15000 });
    const what = await seen.jsonValue();
    if (what !== 'advert') return what;
    await closeAdvert(page);
  }
}

// Plays through every screen a player meets, in a language ("tr", "en", "es",
// "fr"), and calls look(where) on each: the menu, the language choice, the
// shop, the mode choice, the level choice, a level's question, its removal
// joker refused for want of gold (the note that says so), both result
// panels, a survival question and its lost run. Starts a fresh page at the
// menu with no gold; ends in the survival run's wrong-answer panel.
export async function everyScreen(page, language, look) {
  const dil = ['tr', 'en', 'es', 'fr'].indexOf(language) + 1;
  const book = answerBook(language);
  const question = (at) => page.$eval(`${sel(at)} .line`, (el) => el.textContent);
  const wrongFor = (right) => 'ABCD'.replace(right, '')[0];
  await putStore(page, { dil: String(dil), altin: '0', level: '1' });
  await page.reload();
  await shown(page);
  await waitFor(page, 'Canvas/Play');
  await look('menu');
  await tap(page, 'Canvas/Language');
  await waitFor(page, 'Canvas/Languages/TR');
  await look('language choice');
  await tap(page, `Canvas/Languages/${language.toUpperCase()}`);
  await tap(page, 'Canvas/Market');
  await waitFor(page, 'Canvas/Izle');
  await look('shop');
  await tap(page, 'Canvas/Menu');
  await tap(page, 'Canvas/Play');
  await waitFor(page, 'Canvas/Survival');
  await look('mode choice');
  await tap(page, 'Canvas/Levels');
  await waitFor(page, 'Canvas/Levels/Level1');
  await look('level choice');
  await tap(page, 'Canvas/Levels/Level1');
  await waitFor(page, 'Canvas/SoruSistemi/A', { interactable: true });
  await look('level question');
  await tap(page, 'Canvas/SoruSistemi/Ele');
  await waitFor(page, 'Canvas/YetersizAltin');
  await look('not enough gold');
  await tap(page, `Canvas/SoruSistemi/${book.get(await question('Canvas/SoruSistemi/Kart/Soru'))}`, { interactable: true });
  await afterAnswer(page, ['Canvas/DogruPanel']);
  await waitFor(page, 'Canvas/DogruPanel/Devam', { interactable: true });
  await look('right answer');
  await tap(page, 'Canvas/DogruPanel/Devam');
  await waitFor(page, 'Canvas/SoruSistemi/A', { interactable: true });
  await tap(page, `Canvas/SoruSistemi/${wrongFor(book.get(await question('Canvas/SoruSistemi/Kart/Soru')))}`, { interactable: true });
  await afterAnswer(page, ['Canvas/YanlisPanel']);
  await waitFor(page, 'Canvas/YanlisPanel/Devam', { interactable: true });
  await look('wrong answer');
  await page.keyboard.press('Escape');
  await tap(page, 'Canvas/Back');
  await tap(page, 'Canvas/Survival');
  await waitFor(page, 'Canvas/SoruPanel/A', { interactable: true });
  await look('survival question');
  await tap(page, `Canvas/SoruPanel/${wrongFor(book.get(await question('Canvas/SoruPanel/Card/Soru')))}`, { interactable: true });
  await afterAnswer(page, ['Canvas/YanlışPanel/Replay']);
  await look('survival lost');
}
