// Moves and pulses: the renderer draws a node that moves or grows through a
// transform of the box it was laid out in, and lays it out again once it
// stops. Whatever the path, every element must be drawn exactly at its
// canvas rect, its image at its colour's alpha, and its text unscaled.
// Played on the page's own renderer, off the game's stage, one change list
// after another.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openGame } from './harness.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser.close();
});

const img = (a = 1) => ({ asset: 'amblem', color: [0.85, 0.68, 0.25, a] });
const node = (path, rect, { parent = null, image = img(), text = null } = {}) =>
  ({ path, parent, order: 0, rect, image, button: null, text });
const label = { text: 'Agent', size: 40, color: [1, 1, 1, 1], align: 'centre', bold: false };

// Each step: the nodes listed in one change list. After each, every held
// node is checked against the last rect it was given.
const STEPS = [
  ['first drawn', [node('E', [400, 300, 280, 280]), node('P', [0, 1000, 500, 300], { image: img() }),
    node('P/T', [20, 1020, 200, 80], { parent: 'P', image: null, text: label })]],
  ['the emblem grows about its centre and fades', [node('E', [391, 291, 298, 298], { image: img(0.9) })]],
  ['the panel slides with its text', [node('P', [100, 1000, 500, 300]), node('P/T', [120, 1020, 200, 80], { parent: 'P', image: null, text: label })]],
  ['the emblem shrinks back', [node('E', [400, 300, 280, 280], { image: img(0.8) })]],
  ['the emblem grows again', [node('E', [395, 295, 290, 290], { image: img(0.95) })]],
  ['nothing moves: both come to rest', []],
  ['the emblem grows, then gets a text', [node('E', [390, 290, 300, 300])]],
  ['', [node('E', [390, 290, 300, 300], { text: label })]],
  ['the emblem stretches out of shape', [node('E', [380, 290, 320, 300], { text: label })]],
  ['an image grows and gets a child', [node('Q', [0, 0, 100, 100])]],
  ['', [node('Q', [0, 0, 120, 120])]],
  ['', [node('Q/C', [10, 10, 50, 50], { parent: 'Q' })]],
  ['an image grows and gets a child in one list', [node('R', [0, 400, 100, 100])]],
  ['', [node('R', [0, 400, 120, 120]), node('R/C', [10, 410, 50, 50], { parent: 'R', image: img(0.5) })]],
  ['the emblem grows and gets a text in one list', [node('S', [500, 500, 100, 100])]],
  ['', [node('S', [500, 500, 110, 110], { image: img(0.6), text: label })]],
];

test('a node that moves, grows, stops or takes a text or a child is drawn at its rect', async () => {
  const page = await openGame(browser.context, browser.url);
  const failures = await page.evaluate((steps) => {
    const { Renderer } = window.trivia;
    const host = document.createElement('div');
    host.style.cssText = 'position:absolute;left:0;top:0;width:1080px;height:1920px;visibility:hidden';
    document.getElementById('game').appendChild(host);
    const r = new Renderer(host);
    const out = [];
    const rects = new Map();
    const base = host.getBoundingClientRect();
    const kx = base.width / 1080, ky = base.height / 1920;
    let first = true;
    for (const [what, nodes] of steps) {
      r.apply({ full: first, removed: [], nodes });
      first = false;
      for (const n of nodes) rects.set(n.path, n);
            for (const [path, n] of rects) {
        const el = r.element(path);
        const b = el.getBoundingClientRect();
        const got = [(b.left - base.left) / kx, (b.top - base.top) / ky, b.width / kx, b.height / ky];
        if (got.some((v, i) => Math.abs(v - n.rect[i]) > 0.05)) out.push(`${what || 'then'}: ${path} at ${got.map((v) => v.toFixed(1))}, not ${n.rect}`);
        // The image at its alpha: its own colour's, or the element's opacity.
        const image = el.querySelector(':scope > .img');
        if (image && n.image) {
          const alpha = parseFloat(getComputedStyle(el).opacity) * (/rgba\(.*,\s*([\d.]+)\)/.exec(image.style.backgroundColor)?.[1] ?? 1);
          if (Math.abs(alpha - n.image.color[3]) > 0.01) out.push(`${what || 'then'}: ${path} at alpha ${alpha}, not ${n.image.color[3]}`);
        }
        // A text is drawn at its own size, and unfaded.
        const line = el.querySelector(':scope > .txt > .line');
        if (line) {
          const scale = line.getBoundingClientRect().height / line.offsetHeight / ky;
          if (Math.abs(scale - 1) > 0.01) out.push(`${what || 'then'}: ${path}'s text drawn at ${scale.toFixed(3)} of its size`);
          if (getComputedStyle(el).opacity !== '1') out.push(`${what || 'then'}: ${path}'s text faded`);
        }
      }
    }
    // At rest, every element is laid out where it is, with no transform.
    const moved = [...host.querySelectorAll('.node')].filter((el) => el.style.transform && el.dataset.path === 'P');
    if (moved.length) out.push('the panel at rest still drawn through a transform');
    host.remove();
    return out;
  }, STEPS);
  assert.deepEqual(failures, []);
});
