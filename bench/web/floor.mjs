// The floor the page's start and tap are held to: floor/index.html, a
// hand-written page of the game's look (a 9:16 stage, a title and four
// buttons, no script), loaded in the same browser, the same way, in turns
// with the game. A start is timed to the first frame in which a button can
// be tapped, found the same way on both pages.

import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, tap, stored, waitFor } from '../../tests/web/harness.mjs';

export const FLOOR = path.join(path.dirname(fileURLToPath(import.meta.url)), 'floor');
// The phone of the start's figures.
export const PHONE = { width: 390, height: 844 };

// Runs in the page before its own scripts: marks "bench-clickable" in the
// first animation frame that finds a button shown and on top at its centre.
// Buttons in a closed dialog or hidden are passed over without a layout, so
// the watch costs the page under it nothing until its first button is up.
function watchClickable() {
  const look = () => {
    for (const b of document.querySelectorAll('button')) {
      if (b.disabled || b.getAttribute('aria-disabled') === 'true' || b.closest('[hidden], dialog:not([open])')) continue;
      const r = b.getBoundingClientRect();
      const hit = r.width > 0 && document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
      if (hit && b.contains(hit)) return performance.mark('bench-clickable');
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

const clickable = (page) => page.evaluate(async () => {
  const at = () => performance.getEntriesByName('bench-clickable')[0];
  while (!at()) await new Promise((r) => requestAnimationFrame(r));
  return at().startTime;
});

// A first visit in a fresh profile, then a repeat visit (the game's once its
// service worker is active) as a reload, then one in a new tab once the
// first has closed, the CPU slowed `rate` times. `prepare(context)`
// runs before the first load, `then(page)` after each (its answers are kept),
// `between(page)` between the two visits (a player's moves).
export async function visit(site, { rate = 4, prepare = async () => {}, then = async () => {}, between = async () => {}, worker = false } = {}) {
  const b = await launch({ site, viewport: PHONE });
  try {
    await prepare(b.context);
    await b.context.addInitScript(watchClickable);
    // A new tab, its CPU slowed, at the site.
    const open = async () => {
      const page = await b.context.newPage();
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate });
      await page.goto(b.url);
      return { page, cdp };
    };
    const { page, cdp } = await open();
    const first = await clickable(page);
    const firstMore = await then(page);
    await between(page);
    if (worker) {
      await page.evaluate(async () => {
        const reg = await navigator.serviceWorker.ready;
        if (reg.active.state !== 'activated')
          await new Promise((r) => reg.active.addEventListener('statechange', () => reg.active.state === 'activated' && r()));
      });
    }
    await page.reload();
    const repeat = await clickable(page);
    const repeatMore = await then(page);
    await cdp.detach();
    // The way a player mostly comes back: the tab closed, the site opened
    // again in a new one (no old page to unload first).
    await page.close();
    const again = await open();
    const anew = await clickable(again.page);
    await again.cdp.detach();
    return { first, repeat, anew, firstMore, repeatMore };
  } finally {
    await b.close();
  }
}

// The game's visits as a new player makes them: the first starts in the
// language choice; English is chosen (and stored) before the repeat visit,
// which starts in the menu, served by the service worker.
export const AS_A_PLAYER = {
  worker: true,
  between: async (page) => {
    await tap(page, 'Canvas/Languages/EN');
    await stored(page, { dil: '2' });
    await waitFor(page, 'Canvas/Play');
  },
};

// The game's look alone: the site's page as it starts for a returning player
// (the menu's picture, kept by a visit), with no script, in a folder of its
// own beside the site's faces and images, served without the worker as the
// floor is. What the game's page costs on a repeat visit beyond this is its
// script's; what this costs beyond the floor is the menu's own markup, style,
// faces and images.
export async function staticMenu(site) {
  const b = await launch({ site, viewport: PHONE });
  let kept;
  try {
    const page = await b.context.newPage();
    await page.goto(b.url);
    await AS_A_PLAYER.between(page);
    await page.reload();  // the menu's picture is kept as the page goes
    kept = JSON.parse(await page.evaluate(() => localStorage.getItem('trivia-picture')));
  } finally {
    await b.close();
  }
  const require = createRequire(path.join(path.dirname(FLOOR), '../../tools/web/package.json'));
  const { JSDOM } = require('jsdom');
  const dom = new JSDOM(fs.readFileSync(path.join(site, 'index.html'), 'utf8'));
  const doc = dom.window.document;
  const picture = doc.getElementById('picture');
  picture.innerHTML = kept.html;
  picture.dataset.scene = String(kept.scene);
  picture.hidden = false;
  doc.getElementById('loading').hidden = true;
  for (const el of doc.querySelectorAll('script, link[rel^="trivia-"]')) el.remove();
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'trivia-menu-'));
  for (const sub of ['fonts', 'images', 'icons']) fs.cpSync(path.join(site, sub), path.join(dir, sub), { recursive: true });
  for (const f of fs.readdirSync(site)) if (f.endsWith('.webmanifest')) fs.copyFileSync(path.join(site, f), path.join(dir, f));
  fs.writeFileSync(path.join(dir, 'index.html'), dom.serialize());
  return dir;
}
