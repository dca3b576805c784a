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

const requestsOver = (page, ms) => page.evaluate(async (ms) => {
  const from = window.frameRequests;
  await new Promise((r) => setTimeout(r, ms));
  return window.frameRequests - from;
}, ms);

test('a still question asks for no animation frames; the emblem, the survival clock and a tap still show', async () => {
  const page = await openGame(browser.context, browser.url, '?seed=3');
  // The menu's emblem moves in every frame: each one is an animation frame.
  await waitFor(page, 'Canvas/Play');
  assert.ok(await requestsOver(page, 1000) >= 20, 'the moving emblem is drawn in animation frames');

  await tap(page, 'Canvas/Play');
  await tap(page, 'Canvas/Levels');
  await tap(page, 'Canvas/Levels/Level1');
  await waitFor(page, 'Canvas/SoruSistemi/A', { interactable: true });
  await page.waitForTimeout(1000);  // the question's arrival has settled
  assert.ok(await requestsOver(page, 1000) <= 2, 'a question left alone asks for no animation frames');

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
  await page2.waitForTimeout(1500);
  const then = await clock();
  assert.ok(then < first - 0.5 && then > 0, `the clock counted down from ${first} to ${then}`);
});
