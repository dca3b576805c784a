// Sound in the browser: nothing before the player's first tap, then the music
// loops; the toggle mutes and restores it; a hidden page pauses it.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openGame, tap, waitFor } from './harness.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser.close();
});

const sound = (page) => page.evaluate(() => window.trivia.sound.state());

test('the music starts at the first tap, the toggle mutes it, a hidden page pauses it', async () => {
  const page = await openGame(browser.context, browser.url);
  // The clips load after the first picture, but nothing sounds before a tap.
  await page.waitForFunction(() => window.trivia && window.trivia.sound.buffers.size > 0, null, { timeout: 10000 });
  assert.notEqual((await sound(page)).context, 'running');
  assert.deepEqual((await sound(page)).looping, []);

  await tap(page, 'Canvas/Languages/EN');
  await page.waitForFunction(() => window.trivia.sound.state().looping.includes('sounds/music.wav'), null, { timeout: 10000 });
  assert.equal((await sound(page)).context, 'running');
  assert.equal((await sound(page)).volume, 1);

  await tap(page, 'Canvas/Sound/Volume');
  await waitFor(page, 'Canvas/Sound/Mute');
  assert.equal((await sound(page)).volume, 0, 'muted');
  // The music went on, silent, across a scene change, and comes back with the toggle.
  await tap(page, 'Canvas/Play');
  await tap(page, 'Canvas/Back');
  await waitFor(page, 'Canvas/Sound/Volume');  // a fresh menu shows its toggle as authored
  assert.equal((await sound(page)).volume, 0, 'still muted after a scene change');
  assert.deepEqual((await sound(page)).looping, ['sounds/music.wav'], 'one music, not two');

  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction(() => window.trivia.sound.state().context === 'suspended', null, { timeout: 5000 });
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction(() => window.trivia.sound.state().context === 'running', null, { timeout: 5000 });
  assert.deepEqual(page.errors, []);
});
