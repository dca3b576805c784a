// A page with nothing to change asks for no animation frames: the menu with
// its emblem pulsing (the pulse is a compositor animation the change list
// starts and stops), the same with reduced motion (the pulse holds), a
// question left alone. Game time runs all the same: what is due while the
// page sleeps (a note's two seconds) happens, the survival clock counts
// down, and a tap on a still question is painted.
//
// Spans are measured by the page's own game clock (trivia.clock, which runs
// while the page sleeps), and every wait polls by timer: a poll by animation
// frame would be counted as one of the page's.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openGame, tap, waitFor, sel, colourOf, colourBecomes, countFrameRequests, afterAnswer } from './harness.mjs';

async function launchCounting(options) {
  const browser = await launch(options);
  await countFrameRequests(browser.context);
  return browser;
}

const POLL = { polling: 50, timeout: 15000 };
const asleep = (page) => page.waitForFunction(() => window.trivia && window.trivia.asleep, null, POLL);

// The animation frames the page asks for while `seconds` of game time pass.
const requestsOver = (page, seconds) => page.evaluate(async (s) => {
  const from = window.frameRequests, start = window.trivia.clock;
  await new Promise((done) => {
    const check = () => (window.trivia.clock >= start + s ? done() : setTimeout(check, 20));
    check();
  });
  return window.frameRequests - from;
}, seconds);

// The emblem's animation as the page plays it: its state and its phase, or
// null when the emblem has none (or is not shown).
const pulse = (page) => page.evaluate((s) => {
  const el = document.querySelector(s);
  const a = el && el.getAnimations()[0];
  if (!a) return null;
  const style = getComputedStyle(el);
  return { state: a.playState, at: a.currentTime, same: a === window.pulseSeen, transform: style.transform, opacity: style.opacity };
}, sel('Animasyon'));

const PHONES = [
  { width: 390, height: 844 },
  { width: 360, height: 640 },
  { width: 412, height: 915 },
];

for (const reducedMotion of ['no-preference', 'reduce']) {
  for (const viewport of PHONES) {
    test(`the menu left alone asks for no animation frames (${viewport.width}x${viewport.height}, motion: ${reducedMotion})`, async () => {
      const browser = await launchCounting({ reducedMotion, viewport });
      try {
        const page = await openGame(browser.context, browser.url);
        await waitFor(page, 'Animasyon');
        await asleep(page);
        const before = await pulse(page);
        // Longer than a cycle of the pulse (3.2 s).
        assert.equal(await requestsOver(page, 4), 0, 'the page asked for animation frames');
        const after = await pulse(page);
        if (reducedMotion === 'reduce') {
          // The emblem holds its first key: full size, at 0.8 of its opacity.
          assert.equal(after.state, 'paused');
          assert.equal(after.at, 0);
          assert.equal(after.transform, 'matrix(1, 0, 0, 1, 0, 0)');
          assert.ok(Math.abs(parseFloat(after.opacity) - 0.8) < 1e-3, `opacity ${after.opacity}`);
        } else {
          assert.equal(after.state, 'running');
          assert.ok(after.at > before.at + 3000, `the pulse ran from ${before.at} ms to ${after.at} ms`);
        }
        assert.deepEqual(page.errors, []);
      } finally {
        await browser.close();
      }
    });
  }
}

test('the pulse goes on into the mode choice, stops with the emblem in the level choice, and starts again on the way back', async () => {
  const browser = await launchCounting({});
  try {
    const page = await openGame(browser.context, browser.url);
    await waitFor(page, 'Animasyon');
    await page.evaluate((s) => { window.pulseSeen = document.querySelector(s).getAnimations()[0]; }, sel('Animasyon'));
    assert.equal((await pulse(page)).state, 'running');

    // Asleep, the game's clock stands; an input (a key that is not the
    // game's) first runs the time slept through, and the game's pulse is
    // then where the page's is. Two seconds cut to the 1/3 s of a stall
    // would leave them 1.5 s of the 3.2 s cycle apart.
    // The game's pulse then stands again while the page's runs on: it is
    // compared as it was at the key, moved on by the real time since.
    await asleep(page);
    assert.equal(await requestsOver(page, 2), 0);
    await page.evaluate(() => addEventListener('keydown', () => { window.keyAt = performance.now(); }, { once: true, capture: true }));
    await page.keyboard.press('x');
    const [game, shown] = await page.evaluate((s) => {
      const line = window.trivia.command('field Animasyon:Keyframes time');
      const timing = document.querySelector(s).getAnimations()[0].effect.getComputedTiming();
      return [parseFloat(line) + (performance.now() - window.keyAt) / 1000, timing.progress * timing.duration / 1000];
    }, sel('Animasyon'));
    const apart = (((game - shown) % 3.2) + 3.2) % 3.2;
    assert.ok(Math.min(apart, 3.2 - apart) < 0.25, `the game's pulse at ${game} s, the page's at ${shown} s`);

    // The emblem travels on into the mode choice: the same animation runs on.
    await tap(page, 'Canvas/Play');
    await waitFor(page, 'Canvas/Levels');
    await asleep(page);
    const mode = await pulse(page);
    assert.equal(mode.state, 'running');
    assert.ok(mode.same, 'the pulse was started again');
    assert.equal(await requestsOver(page, 1), 0, 'the mode choice asked for animation frames');

    // The level choice has no emblem: no animation is left playing.
    await tap(page, 'Canvas/Levels');
    await waitFor(page, 'Canvas/Levels/Level1');
    await page.waitForFunction(() => document.getAnimations().length === 0, null, POLL);
    assert.equal(await page.$(sel('Animasyon')), null);

    // Back in the mode choice, its own emblem pulses from the start.
    await tap(page, 'Canvas/Geri');
    await waitFor(page, 'Canvas/Survival');
    await page.waitForFunction((s) => document.querySelector(s)?.getAnimations()[0]?.playState === 'running', sel('Animasyon'), POLL);
    assert.equal((await pulse(page)).same, false);
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

test('a still question and an answer before its panel ask for no animation frames; what is due while the page sleeps, the survival clock and a tap still show', async () => {
  const browser = await launchCounting({});
  try {
    const page = await openGame(browser.context, browser.url, '?seed=3');
    await tap(page, 'Canvas/Play');
    await tap(page, 'Canvas/Levels');
    await tap(page, 'Canvas/Levels/Level1');
    await waitFor(page, 'Canvas/SoruSistemi/A', { interactable: true });
    // Once the question's arrival has come to rest, the page sleeps.
    await asleep(page);
    assert.equal(await requestsOver(page, 2), 0, 'a question left alone asks for no animation frames');

    // With no gold, a joker says so for two seconds; the page sleeps meanwhile
    // and wakes to take the note away.
    await tap(page, 'Canvas/SoruSistemi/Ele');
    await waitFor(page, 'Canvas/YetersizAltin');
    await asleep(page);
    await page.waitForSelector(sel('Canvas/YetersizAltin'), { state: 'detached', timeout: 15000 });

    // A tap on the still question is drawn: the answer takes its colour.
    // Nothing else moves until its panel, half a second on (the first answer
    // shows no advert): the page sleeps on from the tap itself and asks for
    // no animation frame meanwhile.
    await asleep(page);
    const before = await colourOf(page, 'Canvas/SoruSistemi/A');
    await page.tap(sel('Canvas/SoruSistemi/A'));
    assert.equal(await requestsOver(page, 0.4), 0, 'an answer\'s colour asks for no animation frames before its panel');
    await colourBecomes(page, 'Canvas/SoruSistemi/A', before, { not: true });
    assert.ok(await afterAnswer(page, ['Canvas/DogruPanel', 'Canvas/YanlisPanel']), 'the answer\'s panel opens');

    // Survival: its clock is the one thing that moves, and it goes on counting
    // down between the frames it changes in. (One tab plays at a time.)
    await page.close();
    const page2 = await openGame(browser.context, browser.url);
    await tap(page2, 'Canvas/Play');
    await tap(page2, 'Canvas/Survival');
    await waitFor(page2, 'Canvas/Zaman');
    const clock = async () => parseFloat((await page2.textContent(sel('Canvas/Zaman'))).replace(',', '.'));
    const first = await clock();
    await page2.waitForFunction(([s, t]) => parseFloat(document.querySelector(s).textContent.replace(',', '.')) < t - 0.5,
      [sel('Canvas/Zaman'), first], { timeout: 15000 });
    const then = await clock();
    assert.ok(then > 0, `the clock counted down from ${first} to ${then}`);
  } finally {
    await browser.close();
  }
});
