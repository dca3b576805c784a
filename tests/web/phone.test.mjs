// A phone held either way. Sideways (a touch screen whose short side is too
// small for the portrait stage) the game pauses under a notice in the
// player's language, above an open advert too, and turned upright it goes
// on exactly where it was; tablets and desktops keep the letterboxed stage,
// its bars in the stage's own colour. Every notice of the page fits the
// screen of a narrow phone in all four languages.

import { test, before, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  launch, openGame, tap, waitFor, shown, putStore, framesPass, browserFrames, tapUntilAdvert, closeAdvert, focusIs, sel,
} from './harness.mjs';

const UPRIGHT = { width: 360, height: 640 };
const SIDEWAYS = { width: 844, height: 390 };
const TURN = [
  [1, 'tr', 'Oynamak için telefonunu dik tut.'],
  [2, 'en', 'Turn your phone upright to play.'],
  [3, 'es', 'Pon el teléfono en vertical para jugar.'],
  [4, 'fr', 'Tourne ton téléphone à la verticale pour jouer.'],
];

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser.close();
});
afterEach(async () => {
  for (const page of browser.context.pages()) await page.close();
});

const noticeShows = (page) => page.waitForSelector('#turn[open]', { timeout: 10000 });
const noticeGoes = (page) => page.waitForSelector('#turn', { state: 'hidden', timeout: 10000 });
// The game in its menu, in a stored language (the tests share one profile).
async function playing(dil) {
  const page = await openGame(browser.context, browser.url);
  await putStore(page, { dil: String(dil) });
  await page.reload();
  await shown(page);
  return page;
}

// A field of the module's, read as the driver prints it.
const field = (page, what) => page.evaluate((w) => parseFloat(window.trivia.command(`field ${w}`)), what);

// The game's clock and the frames run, read together (no frame runs between them).
const clockAndFrames = (page) => page.evaluate(() => ({
  zaman: parseFloat(window.trivia.command('field Survival zaman')),
  frames: window.trivia.framesRun,
}));

test('turned sideways the notice speaks the player\'s language, to a screen reader too, and upright it goes', async () => {
  const page = await openGame(browser.context, browser.url);
  for (const [dil, lang, words] of [[0, 'en', TURN[1][2]], ...TURN]) {
    await page.setViewportSize(UPRIGHT);
    await putStore(page, { dil: String(dil) });
    await page.reload();
    await shown(page);
    assert.equal(await page.$eval('#turn', (el) => el.open), false, `${lang}: no notice upright`);
    await page.setViewportSize(SIDEWAYS);
    await noticeShows(page);
    // Its role and its name as the browser's accessibility tree gives them.
    await page.getByRole('alertdialog', { name: words }).waitFor({ timeout: 5000 });
    const notice = await page.$eval('#turn', (el) => ({
      lang: el.lang, live: el.querySelector('p').getAttribute('aria-live'), rect: el.getBoundingClientRect().toJSON(),
    }));
    assert.equal(notice.lang, lang, `dil ${dil}`);
    assert.equal(notice.live, 'assertive');
    assert.deepEqual([notice.rect.x, notice.rect.y, notice.rect.width, notice.rect.height].map(Math.round),
      [0, 0, SIDEWAYS.width, SIDEWAYS.height], `${lang}: it covers the whole screen`);
    await page.setViewportSize(UPRIGHT);
    await noticeGoes(page);
  }
  assert.deepEqual(page.errors, []);
});

test('sideways the survival run stops: no time, no taps, no keys, no sound; upright it goes on where it was', async () => {
  const page = await playing(2);
  await tap(page, 'Canvas/Play');
  await tap(page, 'Canvas/Survival');
  await waitFor(page, 'Canvas/SoruPanel/A', { interactable: true });
  await focusIs(page, 'Canvas/SoruPanel/A');
  await page.waitForFunction(() => window.trivia.sound.state().context === 'running', null, { timeout: 10000 });
  await page.waitForFunction((s) => parseFloat(document.querySelector(s).textContent) < 59.5, sel('Canvas/Zaman'), { timeout: 10000 });

  await page.setViewportSize(SIDEWAYS);
  await noticeShows(page);
  const held = await clockAndFrames(page);
  const shownClock = await page.textContent(sel('Canvas/Zaman'));
  // A finger on the answer under the notice, and an answer key.
  const a = await page.$eval(sel('Canvas/SoruPanel/A'), (el) => el.getBoundingClientRect().toJSON());
  await page.touchscreen.tap(a.x + a.width / 2, a.y + a.height / 2);
  await page.keyboard.press('b');
  await page.waitForFunction(() => window.trivia.sound.state().context === 'suspended', null, { timeout: 5000 });
  await browserFrames(page, 60);
  assert.deepEqual(await clockAndFrames(page), held, 'no game time ran while sideways');
  assert.equal(await page.textContent(sel('Canvas/Zaman')), shownClock);
  assert.equal(await field(page, 'Survival kacSoruSorduk'), 0, 'no answer was taken');
  // Escape, then a close the browser makes itself (one the page cannot refuse): the notice stays.
  await page.keyboard.press('Escape');
  await page.evaluate(() => document.getElementById('turn').close());
  await noticeShows(page);
  assert.deepEqual(await clockAndFrames(page), held, 'still no game time');

  await page.setViewportSize(UPRIGHT);
  await noticeGoes(page);
  await framesPass(page, 30);
  // The clock went on from where it stood: exactly the frames run since took time off it.
  const now = await clockAndFrames(page);
  assert.ok(now.frames > held.frames);
  assert.ok(Math.abs(now.zaman - (held.zaman - (now.frames - held.frames) / 60)) < 1e-3,
    `the clock lost nothing: ${JSON.stringify({ held, now })}`);
  await page.waitForFunction(() => window.trivia.sound.state().context === 'running', null, { timeout: 5000 });
  await focusIs(page, 'Canvas/SoruPanel/A');
  assert.deepEqual(page.errors, []);
});

test('sideways under an advert the notice lies over it and its countdown stands still', async () => {
  const page = await playing(4);
  await tap(page, 'Canvas/Market');
  await tapUntilAdvert(page, 'Canvas/Izle');
  const bar = () => page.$eval('#advert .ad-bar', (el) => parseFloat(el.style.width));
  await page.waitForFunction(() => parseFloat(document.querySelector('#advert .ad-bar').style.width) > 0, null, { timeout: 10000 });

  await page.setViewportSize(SIDEWAYS);
  await noticeShows(page);
  const stood = await bar();
  const top = await page.evaluate(() => {
    const close = document.querySelector('#advert .ad-close').getBoundingClientRect();
    const at = (x, y) => document.getElementById('turn').contains(document.elementFromPoint(x, y));
    return { centre: at(innerWidth / 2, innerHeight / 2), close: at(close.x + close.width / 2, close.y + close.height / 2) };
  });
  assert.deepEqual(top, { centre: true, close: true }, 'the notice is over the advert and its close button');
  await browserFrames(page, 60);
  assert.equal(await bar(), stood, 'the advert\'s countdown stood still');

  await page.setViewportSize(UPRIGHT);
  await noticeGoes(page);
  await page.waitForFunction((w) => parseFloat(document.querySelector('#advert .ad-bar').style.width) > w, stood, { timeout: 10000 });
  await closeAdvert(page);
  assert.deepEqual(page.errors, []);
});

test('a tablet either way and a desktop window of any shape keep the letterboxed stage', async () => {
  const cases = [
    { what: 'a tablet upright', viewport: { width: 768, height: 1024 }, touch: true, turnTo: { width: 1024, height: 768 } },
    { what: 'a tablet sideways', viewport: { width: 1024, height: 768 }, touch: true },
    { what: 'a desktop', viewport: { width: 1280, height: 720 }, touch: false },
    { what: 'a short desktop window', viewport: SIDEWAYS, touch: false },
  ];
  for (const c of cases) {
    const b = await launch({ viewport: c.viewport, touch: c.touch });
    try {
      const page = await openGame(b.context, b.url);
      for (const size of [c.viewport, c.turnTo].filter(Boolean)) {
        await page.setViewportSize(size);
        await framesPass(page, 30);
        assert.equal(await page.$eval('#turn', (el) => el.open), false, `${c.what} ${size.width}x${size.height}: no notice`);
        const stage = await page.$eval('#stage', (el) => el.getBoundingClientRect().toJSON());
        const k = Math.min(size.width / 1080, size.height / 1920);
        const want = [(size.width - 1080 * k) / 2, (size.height - 1920 * k) / 2, 1080 * k, 1920 * k];
        [stage.x, stage.y, stage.width, stage.height].forEach((v, i) =>
          assert.ok(Math.abs(v - want[i]) < 1, `${c.what}: the stage at ${want}, not ${JSON.stringify(stage)}`));
      }
      assert.deepEqual(page.errors, [], c.what);
    } finally {
      await b.close();
    }
  }
});

test('the letterbox bars, the theme and the manifest are the stage\'s own colour', async () => {
  const tall = await launch({ viewport: { width: 390, height: 844 } });
  try {
    const page = await openGame(tall.context, tall.url);
    const colours = await page.evaluate(async () => {
      const manifest = await (await fetch(document.querySelector('link[rel="manifest"]').href)).json();
      // #rrggbb as the browser writes rgb().
      const hex = (c) => `rgb(${[1, 3, 5].map((i) => parseInt(c.slice(i, i + 2), 16)).join(', ')})`;
      const stage = document.getElementById('stage').getBoundingClientRect();
      return {
        canvas: getComputedStyle(document.querySelector('[data-path="Canvas"] > .img')).backgroundColor,
        html: getComputedStyle(document.documentElement).backgroundColor,
        body: getComputedStyle(document.body).backgroundColor,
        theme: hex(document.querySelector('meta[name="theme-color"]').content),
        manifestTheme: hex(manifest.theme_color),
        manifestBackground: hex(manifest.background_color),
        bars: stage.y > 0,
      };
    });
    assert.ok(colours.bars, 'a 390x844 phone has bars above and below the stage');
    for (const what of ['html', 'body', 'theme', 'manifestTheme', 'manifestBackground'])
      assert.equal(colours[what], colours.canvas, what);
  } finally {
    await tall.close();
  }
});

// Whether a notice's box lies within the screen and its words within the box.
const fits = (page, selector) => page.$eval(selector, (el) => {
  const r = el.getBoundingClientRect();
  const inside = r.left >= -0.5 && r.top >= -0.5 && r.right <= innerWidth + 0.5 && r.bottom <= innerHeight + 0.5;
  const whole = el.scrollWidth <= el.clientWidth + 0.5 && el.scrollHeight <= el.clientHeight + 0.5;
  return { text: el.textContent, inside, whole };
});

const NARROW = [{ width: 320, height: 568 }, { width: 360, height: 640 }, { width: 412, height: 915 }];
const LANGUAGES = [[1, 'TR'], [2, 'EN'], [3, 'ES'], [4, 'FR']];

test('every notice fits a narrow phone\'s screen in all four languages', async () => {
  const saveNotice = { TR: /^İlerleme/, EN: /^Progress/, ES: /^No se puede/, FR: /^Impossible/ };
  const bad = [];
  const look = async (page, where, selector, want) => {
    const f = await fits(page, selector);
    if (!want.test(f.text)) bad.push(`${where}: "${f.text}" is not ${want}`);
    else if (!f.inside || !f.whole) bad.push(`${where}: ${f.inside ? '' : 'off the screen '}${f.whole ? '' : 'runs out of its box '}"${f.text}"`);
  };
  for (const size of NARROW) {
    const at = `${size.width}x${size.height}`;
    // No storage at all: the save notice stays, in the language chosen.
    const b = await launch({ viewport: size });
    try {
      await b.context.addInitScript(() => {
        for (const name of ['indexedDB', 'localStorage']) Object.defineProperty(window, name, { configurable: true, get: () => undefined });
      });
      const page = await openGame(b.context, b.url);
      for (const [, code] of LANGUAGES) {
        if (!(await page.$(sel('Canvas/Languages/TR')))) await tap(page, 'Canvas/Language');
        await tap(page, `Canvas/Languages/${code}`);
        await waitFor(page, 'Canvas/Play');
        await page.waitForFunction((re) => new RegExp(re).test(document.querySelector('.save-notice').textContent),
          saveNotice[code].source, { timeout: 5000 });
        await look(page, `${at} ${code} save notice`, '.save-notice', saveNotice[code]);
      }
    } finally {
      await b.close();
    }
    // The same phone held sideways, the page started so, in each language.
    const page = await openGame(browser.context, browser.url);
    for (const [dil, code] of LANGUAGES) {
      await page.setViewportSize(size);
      await putStore(page, { dil: String(dil) });
      await page.setViewportSize({ width: size.height, height: size.width });
      await page.reload();
      await shown(page);
      await noticeShows(page);
      await look(page, `${size.height}x${size.width} ${code} turn notice`, '#turn p', new RegExp(TURN[dil - 1][2].replace('.', '\\.')));
    }
    // A second tab of the game, in each language.
    await page.setViewportSize(size);
    for (const [dil, code] of LANGUAGES) {
      await putStore(page, { dil: String(dil) });
      const other = await browser.context.newPage();
      await other.setViewportSize(size);
      await other.goto(browser.url);
      await other.waitForSelector('#tabs[open]', { timeout: 15000 });
      await look(other, `${at} ${code} other tab`, '#tabs', /\S/);
      await look(other, `${at} ${code} other tab's button`, '#tabs-play', /\S/);
      await other.close();
    }
    await page.close();
  }
  assert.deepEqual(bad, []);
});
