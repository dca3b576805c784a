// A picture that stands still costs the page no animation frames: game time
// then runs from a timer, and goes back to animation frames as soon as
// something moves. Game time runs all the same: the survival clock counts
// down, and a tap on a still question is painted.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openGame, tap, waitFor, sel, colourOf, colourBecomes } from './harness.mjs';

let browser;
before(async () => {
  browser = await launch();
  // Counts the page's requests for an animation frame.
  await browser.context.addInitScript(() => {
    if (!localStorage.getItem('trivia.dil')) localStorage.setItem('trivia.dil', '2');
    const ask = window.requestAnimationFrame.bind(window);
    window.frameRequests = 0;
    window.requestAnimationFrame = (fn) => {
      ++window.frameRequests;
      return ask(fn);
    };
  });
});
after(async () => {
  await browser.close();
});

// The animation frames the page asks for while it runs `frames` frames of
// game time. One animation frame runs at most 1/3 s of game time (20
// frames), however slow the machine, so a moving picture asks for at least
// frames / 20 of them.
const requestsOver = (page, frames) => page.evaluate(async (n) => {
  const from = window.frameRequests, start = window.trivia.framesRun;
  await new Promise((done) => {
    const check = () => (window.trivia.framesRun >= start + n ? done() : setTimeout(check, 10));
    check();
  });
  return window.frameRequests - from;
}, frames);

test('a still question asks for no animation frames; the emblem, the survival clock and a tap still show', async () => {
  const page = await openGame(browser.context, browser.url, '?seed=3');
  // The menu's emblem moves in every frame: each one is an animation frame.
  await waitFor(page, 'Canvas/Play');
  assert.ok(await requestsOver(page, 120) >= 6, 'the moving emblem is drawn in animation frames');

  await tap(page, 'Canvas/Play');
  await tap(page, 'Canvas/Levels');
  await tap(page, 'Canvas/Levels/Level1');
  await waitFor(page, 'Canvas/SoruSistemi/A', { interactable: true });
  // Once the question's arrival has come to rest, the page runs from its timer.
  await page.waitForFunction(() => window.trivia.still, null, { timeout: 15000 });
  assert.ok(await requestsOver(page, 120) <= 2, 'a question left alone asks for no animation frames');

  // A tap on the still question is drawn: the answer takes its colour.
  const before = await colourOf(page, 'Canvas/SoruSistemi/A');
  await page.tap(sel('Canvas/SoruSistemi/A'));
  await colourBecomes(page, 'Canvas/SoruSistemi/A', before, { not: true });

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
});
