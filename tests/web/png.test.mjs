// The site's images are re-stored as gray + alpha, and shipped as lossless
// WebP, to load faster: every pixel must stay what the image generator drew,
// as the browser decodes it.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, siteName, SITE } from './harness.mjs';
import { slimPng } from '../../tools/web/png.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const imagegen = process.env.TRIVIA_IMAGEGEN || path.join(repo, 'build-web/host/tools/imagegen/imagegen');

// Compares two encoded images as the browser decodes them: 'same', or where
// they differ (their size, or the first pixel whose alpha differs).
const compare = (page, a, b) => page.evaluate(async ([a, b]) => {
  const pixels = async ([type, b64]) => {
    const img = await createImageBitmap(await (await fetch(`data:${type};base64,${b64}`)).blob(),
      { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return { w: img.width, h: img.height, data: g.getImageData(0, 0, img.width, img.height).data };
  };
  const [x, y] = [await pixels(a), await pixels(b)];
  if (x.w !== y.w || x.h !== y.h) return 'size';
  for (let i = 3; i < x.data.length; i += 4) if (x.data[i] !== y.data[i]) return `alpha at ${(i - 3) / 4}`;
  return 'same';
}, [a, b]);

const png = (buf) => ['image/png', buf.toString('base64')];

test('slimmed images decode to the same pixels, smaller', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'trivia-png-'));
  execFileSync(imagegen, [dir]);
  const browser = await launch();
  try {
    const page = await browser.context.newPage();
    for (const f of fs.readdirSync(dir).filter((f) => f.endsWith('.png'))) {
      const original = fs.readFileSync(path.join(dir, f));
      const slim = slimPng(original);
      assert.ok(slim && slim.length < original.length, `${f} gets smaller`);
      assert.equal(await compare(page, png(original), png(slim)), 'same', f);
    }
    // Anything but a white shape is left alone.
    assert.equal(slimPng(Buffer.from('not a png')), null);
  } finally {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("the site's WebP images are the generator's pixels, and the page asks for them", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'trivia-png-'));
  execFileSync(imagegen, [dir]);
  const browser = await launch();
  try {
    const page = await browser.context.newPage();
    // The rounded boxes (buton, panel, hucre) are drawn by the style sheet, with no image.
    const all = fs.readdirSync(dir).filter((f) => f.endsWith('.png')).map((f) => f.slice(0, -4));
    const names = all.filter((n) => !['buton', 'panel', 'hucre'].includes(n));
    assert.ok(names.length > 0 && names.length < all.length);
    for (const name of all.filter((n) => !names.includes(n)))
      assert.ok(!fs.readdirSync(path.join(SITE, 'images')).some((f) => f.startsWith(`${name}.`)), `no ${name} image in the site`);
    for (const name of names) {
      const webp = fs.readFileSync(path.join(SITE, siteName(`images/${name}.webp`)));
      assert.ok(webp.length < fs.readFileSync(path.join(dir, `${name}.png`)).length, `${name}.webp is smaller`);
      assert.equal(await compare(page, png(fs.readFileSync(path.join(dir, `${name}.png`))), ['image/webp', webp.toString('base64')]),
        'same', name);
    }
    // The page's masks name the WebP copies, which the worker keeps; no PNG of them is fetched.
    await page.goto(browser.url);
    await page.waitForSelector('#stage button[data-path]', { timeout: 20000 });
    const masks = await page.evaluate(() => [...document.styleSheets].flatMap((s) => [...s.cssRules])
      .map((r) => r.cssText).join('\n').match(/images\/[\w.]+/g));
    assert.deepEqual([...new Set(masks)].sort(), names.map((n) => siteName(`images/${n}.webp`)).sort());
    const worker = fs.readFileSync(path.join(SITE, 'sw.js'), 'utf8');
    for (const name of names)
      assert.ok(worker.includes(`"${siteName(`images/${name}.webp`)}"`), `the worker keeps ${name}.webp`);
    assert.ok(!/"images\/[^"]*\.png"/.test(worker), 'the worker keeps no PNG of them');
  } finally {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
