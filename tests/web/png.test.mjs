// The site's images are re-stored as gray + alpha to load faster: every
// pixel must stay what the image generator drew, as the browser decodes it.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from './harness.mjs';
import { slimPng } from '../../tools/web/png.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const imagegen = process.env.TRIVIA_IMAGEGEN || path.join(repo, 'build-web/host/tools/imagegen/imagegen');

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
      const same = await page.evaluate(async ([a, b]) => {
        const pixels = async (b64) => {
          const img = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob(),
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
      }, [original.toString('base64'), slim.toString('base64')]);
      assert.equal(same, 'same', f);
    }
    // Anything but a white shape is left alone.
    assert.equal(slimPng(Buffer.from('not a png')), null);
  } finally {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
