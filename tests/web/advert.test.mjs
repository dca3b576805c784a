// The page draws the house advert from the module's table of its parts (the
// table the window draws too): each part's element stands at its rect.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { launch, openGame, tap, waitFor, tapUntilAdvert, siteName, SITE } from './harness.mjs';
import { openTrivia } from '../../frontends/web/js/trivia.js';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser.close();
});

test("the advert's parts stand where the module's table puts them", async () => {
  const game = await openTrivia(fs.readFileSync(path.join(SITE, siteName('trivia.wasm'))));
  const { parts } = game.advertPicture();
  assert.ok(parts.length > 5, 'a table of parts');

  const page = await openGame(browser.context, browser.url);
  await tap(page, 'Canvas/Languages/EN');
  await waitFor(page, 'Canvas/Play');
  await tap(page, 'Canvas/Market');
  await tapUntilAdvert(page, 'Canvas/Izle');
  // Each element of the advert's frame, in drawing order, in the frame's own 1080x1920 units.
  const drawn = await page.$eval('#advert .ad-frame', (frame) => {
    const f = frame.getBoundingClientRect();
    const k = 1080 / f.width;
    return [...frame.children].map((el) => {
      const r = el.getBoundingClientRect();
      return { part: el.className.split(' ')[0], rect: [(r.left - f.left) * k, (r.top - f.top) * k, r.width * k, r.height * k] };
    });
  });
  assert.deepEqual(drawn.map((d) => d.part), parts.map((p) => `ad-${p.part}`));
  parts.forEach((p, i) => {
    drawn[i].rect.forEach((v, j) => assert.ok(Math.abs(v - p.rect[j]) < 2, `${p.part}: ${drawn[i].rect} for ${p.rect}`));
  });
  assert.deepEqual(page.errors, []);
});
