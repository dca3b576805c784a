// Sound in the browser: nothing of Web Audio before the player's first tap
// (the clips' bytes come, but no audio context is made and nothing is
// decoded, so the menu is free for that tap), then the music loops; the
// toggle mutes and restores it; a hidden page pauses it; a clip that cannot
// be had is told once and the game plays on without it.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openGame, tap, waitFor, until, siteName } from './harness.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser.close();
});

const sound = (page) => page.evaluate(() => window.trivia.sound.state());

// Counts what the page asks of Web Audio: each context made (and whether the
// player had tapped or pressed a key by then) and each clip decoded.
function watchAudio() {
  const made = [];
  let decodes = 0;
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    constructor(...args) {
      made.push(navigator.userActivation.hasBeenActive);
      super(...args);
    }
  };
  const decode = BaseAudioContext.prototype.decodeAudioData;
  BaseAudioContext.prototype.decodeAudioData = function (...args) {
    ++decodes;
    return decode.apply(this, args);
  };
  window.audioAsked = () => ({ made: [...made], decodes });
}
const asked = (page) => page.evaluate(() => window.audioAsked());
const bothFetched = (page) => page.waitForFunction(
  () => window.trivia && window.trivia.sound.state().fetched.length === 2, null, { timeout: 10000 });

test('no audio before the first tap; the music starts at it, the toggle mutes it, a hidden page pauses it', async () => {
  await browser.context.addInitScript(watchAudio);
  const page = await openGame(browser.context, browser.url);
  // The clips' bytes arrive after the first picture; nothing is made of them yet.
  await bothFetched(page);
  assert.deepEqual(await asked(page), { made: [], decodes: 0 }, 'no audio context, no decoding before a tap');
  assert.equal((await sound(page)).context, 'none');
  assert.deepEqual((await sound(page)).looping, []);

  await tap(page, 'Canvas/Languages/EN');
  await page.waitForFunction(() => window.trivia.sound.state().looping.includes('sounds/music.wav'), null, { timeout: 10000 });
  assert.equal((await sound(page)).context, 'running');
  assert.equal((await sound(page)).volume, 1);
  const first = await asked(page);
  assert.deepEqual(first.made, [true], 'one context, made at the tap');
  assert.ok(first.decodes >= 1 && first.decodes <= 2, `each clip decoded at most once (${first.decodes})`);

  await tap(page, 'Canvas/Sound/Volume');
  await waitFor(page, 'Canvas/Sound/Mute');
  assert.equal((await sound(page)).volume, 0, 'muted');
  // The music went on, silent, across a scene change, and comes back with the toggle.
  await tap(page, 'Canvas/Play');
  await tap(page, 'Canvas/Back');
  await waitFor(page, 'Canvas/Sound/Mute');  // a fresh menu shows the sound as it is: off
  assert.equal((await sound(page)).volume, 0, 'still muted after a scene change');
  assert.deepEqual((await sound(page)).looping, ['sounds/music.wav'], 'one music, not two');
  await tap(page, 'Canvas/Sound/Mute');  // one tap brings it back
  await waitFor(page, 'Canvas/Sound/Volume');
  assert.equal((await sound(page)).volume, 1, 'sound back with one tap');
  const later = await asked(page);
  assert.equal(later.made.length, 1, 'still one context');
  assert.ok(later.decodes <= 2, `no clip decoded twice (${later.decodes})`);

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

// The music that cannot be fetched, or whose bytes are no sound, or a browser
// that gives no audio context, is told once (when it fails, not again at each
// start of the music) and the game plays on.
test('music that cannot be fetched, decoded or played is told once, and the game plays on', async () => {
  const refuse = () => {
    window.AudioContext = class {
      constructor() {
        throw new Error('refused');
      }
    };
  };
  const cases = [
    { what: 'missing', route: (r) => r.fulfill({ status: 404, body: 'gone' }), line: /^sound: cannot load sounds\/music\.wav: .*404/, context: 'running' },
    { what: 'not a sound', route: (r) => r.fulfill({ status: 200, contentType: 'audio/ogg', body: 'no opus here' }), line: /^sound: cannot decode sounds\/music\.wav/, context: 'running' },
    { what: 'no audio context', init: refuse, line: /^sound: no audio: refused$/, context: 'none' },
  ];
  for (const c of cases) {
    const b = await launch();
    try {
      if (c.route) await b.context.route(`**/${siteName('sounds/music.opus')}`, c.route);
      if (c.init) await b.context.addInitScript(c.init);
      const page = await openGame(b.context, b.url);
      await page.waitForFunction(() => window.trivia && window.trivia.sound.state().fetched.includes('sounds/click.wav'), null, { timeout: 10000 });
      await tap(page, 'Canvas/Languages/EN');
      // The menu after the language, a level's list and the menu again: the music is asked for each time.
      await tap(page, 'Canvas/Play');
      await tap(page, 'Canvas/Back');
      await waitFor(page, 'Canvas/Play');
      const said = () => page.logLines.filter((l) => l.startsWith('sound: '));
      await until(() => said().length > 0);
      assert.equal(said().length, 1, `${c.what}: told once: ${said().join(' | ')}`);
      assert.match(said()[0], c.line, c.what);
      const s = await sound(page);
      assert.deepEqual(s.looping, [], `${c.what}: no music`);
      assert.equal(s.context, c.context, `${c.what}: the context`);
      assert.deepEqual(page.errors, [], c.what);
    } finally {
      await b.close();
    }
  }
});
