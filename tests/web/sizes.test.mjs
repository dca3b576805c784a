// Phones upright, from 360x640 up: on every screen a player meets, in every
// language, no text shows below 12 CSS px and no button that takes a tap is
// smaller than 44x44 CSS px (the sizes a finger and an eye need on a phone).
// Each phone plays the real game through every screen (harness.mjs's everyScreen).

import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openGame, everyScreen } from './harness.mjs';

const PHONES = [{ width: 360, height: 640 }, { width: 390, height: 844 }, { width: 412, height: 915 }];

// What is too small on screen now, and how much was looked at.
const tooSmall = (page) => page.evaluate(() => {
  const k = document.getElementById('stage').getBoundingClientRect().width / 1080;
  const out = { small: [], texts: 0, buttons: 0 };
  for (const line of document.querySelectorAll('#stage .line')) {
    // A label drawn in no colour names a button that shows a picture: it is not seen.
    if (!line.textContent.trim() || /,\s*0\)$/.test(getComputedStyle(line).color)) continue;
    out.texts += 1;
    const px = parseFloat(line.style.fontSize) * k;
    if (px < 12 - 1e-3) out.small.push(`${line.closest('[data-path]').dataset.path} text at ${px.toFixed(2)} px: ${line.textContent}`);
  }
  for (const b of document.querySelectorAll('#stage button[data-path]')) {
    if (b.getAttribute('aria-disabled') === 'true') continue;
    out.buttons += 1;
    const r = b.getBoundingClientRect();
    if (r.width < 44 - 1e-3 || r.height < 44 - 1e-3) out.small.push(`${b.dataset.path} ${r.width.toFixed(1)}x${r.height.toFixed(1)} px`);
  }
  return out;
});

let browser = null;
after(async () => {
  if (browser) await browser.close();
});

for (const phone of PHONES) {
  test(`${phone.width}x${phone.height}: every text 12 px or more and every button 44x44 or more, in every language`, async () => {
    browser = await launch({ viewport: phone });
    const bad = [];
    const page = await openGame(browser.context, browser.url);
    for (const language of ['tr', 'en', 'es', 'fr']) {
      await everyScreen(page, language, async (where) => {
        const seen = await tooSmall(page);
        assert.ok(seen.texts > 0 && seen.buttons > 0, `${language} ${where}: something to look at`);
        bad.push(...seen.small.map((s) => `${language} ${where}: ${s}`));
      });
    }
    assert.deepEqual(bad, []);
    assert.deepEqual(page.errors, []);
    await browser.close();
    browser = null;
  });
}
