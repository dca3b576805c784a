// Phones upright, from 360x640 up: on every screen a player meets, in every
// language, no text shows below 12 CSS px and no button that takes a tap is
// smaller than 44x44 CSS px (the sizes a finger and an eye need on a phone).
// Each phone plays the real game: the menu, the language choice, the shop,
// the mode choice, the level choice, a level's question, its refused joker,
// both result panels, a survival question and its lost run.

import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openGame, tap, waitFor, shown, putStore, answerBook, afterAnswer, closeAdvert } from './harness.mjs';

const PHONES = [{ width: 360, height: 640 }, { width: 390, height: 844 }, { width: 412, height: 915 }];
const LANGUAGES = [[1, 'tr'], [2, 'en'], [3, 'es'], [4, 'fr']];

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

const question = (page, at) => page.$eval(`[data-path="${at}"] .line`, (el) => el.textContent);

let browser = null;
after(async () => {
  if (browser) await browser.close();
});

for (const phone of PHONES) {
  test(`${phone.width}x${phone.height}: every text 12 px or more and every button 44x44 or more, in every language`, async () => {
    browser = await launch({ viewport: phone });
    const bad = [];
    const page = await openGame(browser.context, browser.url);
    for (const [dil, language] of LANGUAGES) {
      const book = answerBook(language);
      const look = async (where) => {
        const seen = await tooSmall(page);
        assert.ok(seen.texts > 0 && seen.buttons > 0, `${language} ${where}: something to look at`);
        bad.push(...seen.small.map((s) => `${language} ${where}: ${s}`));
      };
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
      await tap(page, 'Canvas/SoruSistemi/Ele');  // no gold: the notice says so
      await waitFor(page, 'Canvas/YetersizAltin');
      await look('not enough gold');
      const right = book.get(await question(page, 'Canvas/SoruSistemi/Kart/Soru'));
      await tap(page, `Canvas/SoruSistemi/${right}`, { interactable: true });
      await afterAnswer(page, ['Canvas/DogruPanel']);
      await waitFor(page, 'Canvas/DogruPanel/Devam', { interactable: true });
      await look('right answer');
      await tap(page, 'Canvas/DogruPanel/Devam');
      await waitFor(page, 'Canvas/SoruSistemi/A', { interactable: true });
      const wrong = 'ABCD'.replace(book.get(await question(page, 'Canvas/SoruSistemi/Kart/Soru')), '')[0];
      await tap(page, `Canvas/SoruSistemi/${wrong}`, { interactable: true });
      await afterAnswer(page, ['Canvas/YanlisPanel']);
      await waitFor(page, 'Canvas/YanlisPanel/Devam', { interactable: true });
      await look('wrong answer');
      await page.keyboard.press('Escape');
      await tap(page, 'Canvas/Back');
      await tap(page, 'Canvas/Survival');
      await waitFor(page, 'Canvas/SoruPanel/A', { interactable: true });
      await look('survival question');
      const lost = 'ABCD'.replace(book.get(await question(page, 'Canvas/SoruPanel/Card/Soru')), '')[0];
      await tap(page, `Canvas/SoruPanel/${lost}`, { interactable: true });
      await page.waitForFunction(() => document.getElementById('advert').open ||
        document.querySelector('[data-path="Canvas/YanlışPanel/Replay"]'), null, { timeout: 15000 });
      if (await page.$eval('#advert', (el) => el.open)) await closeAdvert(page);
      await waitFor(page, 'Canvas/YanlışPanel/Replay');
      await look('survival lost');
    }
    assert.deepEqual(bad, []);
    assert.deepEqual(page.errors, []);
    await browser.close();
    browser = null;
  });
}
