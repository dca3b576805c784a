// The fact behind each answer, for a screen reader: the live region reads
// the fact of the drawn entry with the panel's result, in the player's
// language. (That every fact fits its panels is in layout.test.mjs.)

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, openGame, tap, waitFor, sel, until, drawnIndices, correctLetter } from './harness.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser.close();
});

// The facts of a shipped bank, entry by entry.
function facts(language) {
  const text = fs.readFileSync(path.join(repo, 'content/questions', `${language}.txt`), 'utf8');
  return text.split('\n').map((line) => /^fact:\s*(.*)$/.exec(line)).filter(Boolean).map((m) => m[1].trim());
}

test('the live region reads the fact of the drawn entry with the panel\'s result', async () => {
  const page = await openGame(browser.context, browser.url, '?seed=4');
  await tap(page, 'Canvas/Languages/ES');
  await waitFor(page, 'Canvas/Play');
  await tap(page, 'Canvas/Play');
  await tap(page, 'Canvas/Levels');
  await tap(page, 'Canvas/Levels/Level1');
  const bilgiler = facts('es');
  const spoken = (t) => t.replace(/\s+/g, ' ').trim();
  // A right answer, then a wrong one: neither brings an interstitial.
  for (const [q, right] of [[0, true], [1, false]]) {
    await waitFor(page, 'Canvas/SoruSistemi/A', { interactable: true });
    await until(() => drawnIndices(page).length > q);
    const drawn = drawnIndices(page)[q];
    const letter = correctLetter(drawn);
    await tap(page, `Canvas/SoruSistemi/${right ? letter : 'ABCD'.replace(letter, '')[0]}`);
    const panel = right ? 'Canvas/DogruPanel' : 'Canvas/YanlisPanel';
    await waitFor(page, `${panel}/Bilgi`);
    assert.equal(spoken(await page.textContent(sel(`${panel}/Bilgi`))), spoken(bilgiler[drawn]), `entry ${drawn}`);
    const result = right ? '¡Correcto!' : 'Respuesta incorrecta';
    await page.waitForFunction(([r, f]) => {
      const said = document.getElementById('live').textContent;
      return said.includes(r) && said.includes(f);
    }, [result, spoken(bilgiler[drawn])], { timeout: 5000 });
    await tap(page, `${panel}/Devam`);
  }
  assert.deepEqual(page.errors, []);
});
