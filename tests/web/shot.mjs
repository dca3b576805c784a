// Makes docs/web.png: the page on a 360x640 phone, a level question in
// English. Needs the built site (make web) and `npm ci` here.
//
//   node tests/web/shot.mjs [OUT]

import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, openGame, tap, waitFor } from './harness.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const out = process.argv[2] || path.join(repo, 'docs/web.png');
const browser = await launch();
try {
  const page = await openGame(browser.context, browser.url, '?seed=4');
  await tap(page, 'Canvas/Languages/EN');
  await tap(page, 'Canvas/Play');
  await tap(page, 'Canvas/Levels');
  await tap(page, 'Canvas/Levels/Level1');
  await waitFor(page, 'Canvas/SoruSistemi/A', { interactable: true });
  await page.evaluate(() => document.activeElement.blur());
  await page.screenshot({ path: out });
  console.log(`wrote ${out}`);
} finally {
  await browser.close();
}
