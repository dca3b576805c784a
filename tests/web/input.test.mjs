// A press on the stage as a real button takes it: once, when the finger or
// the mouse button lifts, and not at all when it moves off the object it went
// down on. The menu's Play button overlaps the mode choice's Levels button,
// so a press taken twice would go on past the mode choice.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openGame, waitFor, sel, framesPass } from './harness.mjs';

let browser;
beforeEach(async () => {
  browser = await launch();
  await browser.context.addInitScript(() => {
    if (!localStorage.getItem('trivia.dil')) localStorage.setItem('trivia.dil', '2');
  });
});
afterEach(async () => {
  await browser.close();
});

// A canvas point (1080x1920) on the screen.
async function screenPoint(page, x, y) {
  const r = await page.$eval('#stage', (el) => {
    const b = el.getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return { x: r.left + (x / 1080) * r.width, y: r.top + (y / 1920) * r.height };
}

const PLAY = [540, 965];      // inside Play (930..1080) and inside the mode choice's Levels (820..980)
const LANGUAGE = [540, 1175]; // the menu's Language button

async function touch(page, cdp, type, point) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [point] });
}

const presses = [
  ['a touch tap', async (page, cdp) => {
    const p = await screenPoint(page, ...PLAY);
    await touch(page, cdp, 'touchStart', p);
    await touch(page, cdp, 'touchEnd', p);
  }, 'Canvas/Levels'],
  ['a mouse click', async (page) => {
    const p = await screenPoint(page, ...PLAY);
    await page.mouse.click(p.x, p.y);
  }, 'Canvas/Levels'],
  ['Enter on the focused button', async (page) => {
    await page.focus(sel('Canvas/Play'));
    await page.keyboard.press('Enter');
  }, 'Canvas/Levels'],
  ['Space on the focused button', async (page) => {
    await page.focus(sel('Canvas/Play'));
    await page.keyboard.press(' ');
  }, 'Canvas/Levels'],
  ['a touch that moves off the button', async (page, cdp) => {
    const from = await screenPoint(page, ...PLAY), to = await screenPoint(page, ...LANGUAGE);
    await touch(page, cdp, 'touchStart', from);
    const looks = () => page.$eval(sel('Canvas/Play'), (el) => el.classList.contains('pressed'));
    // The look is written for the first frame after the press.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
    assert.equal(await looks(), true, 'the button under the finger looks pressed');
    await touch(page, cdp, 'touchMove', { x: from.x, y: (from.y + to.y) / 2 });
    await touch(page, cdp, 'touchMove', to);
    await touch(page, cdp, 'touchEnd', to);
    assert.equal(await looks(), false, 'and no longer once it lifts');
  }, 'Canvas/Play'],
  ['a mouse press dragged off the button', async (page) => {
    const from = await screenPoint(page, ...PLAY), to = await screenPoint(page, ...LANGUAGE);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 4 });
    await page.mouse.up();
  }, 'Canvas/Play'],
  ['a right click', async (page) => {
    const p = await screenPoint(page, ...PLAY);
    await page.mouse.click(p.x, p.y, { button: 'right' });
  }, 'Canvas/Play'],
];

for (const [what, press, shows] of presses) {
  test(`${what} on the menu's Play ${shows === 'Canvas/Play' ? 'taps nothing' : 'taps it once'}`, async () => {
    const page = await openGame(browser.context, browser.url);
    await waitFor(page, 'Canvas/Play', { interactable: true });
    const cdp = await page.context().newCDPSession(page);
    await press(page, cdp);
    await waitFor(page, shows);
    // Long enough for a second tap, or a late one, to have shown its scene:
    // a tap's scene shows at the end of its own frame.
    await framesPass(page, 40);
    assert.ok(await page.$(sel(shows)), `${shows} still shows`);
    assert.equal(await page.$(sel('Canvas/Levels/Level1')), null, 'not taken twice: the level selection never opened');
    if (shows === 'Canvas/Play') assert.equal(await page.$(sel('Canvas/Languages/EN')), null, 'the button it ended on was not tapped');
    assert.deepEqual(page.errors, []);
  });
}
