// A tap on a level question's answer A, as bench/web/page.mjs and
// bench/web/frame.mjs both time it.

import { waitFor, sel } from '../../tests/web/harness.mjs';

// One tap on answer A: from the touchstart's timeStamp to the frame after
// the answer's colour changed (the frame after the change is the one that
// shows it). Call before the tap; await after it.
export function measureTap(page) {
  return page.evaluate((s) => new Promise((done) => {
    const img = document.querySelector(`${s} > .img`);
    const before = img.style.backgroundColor;
    let down = 0;
    addEventListener('touchstart', (e) => { down = e.timeStamp; }, { once: true, capture: true });
    const watch = new MutationObserver(() => {
      if (img.style.backgroundColor === before) return;
      watch.disconnect();
      requestAnimationFrame(() => setTimeout(() => done(performance.now() - down), 0));
    });
    watch.observe(img, { attributes: true, attributeFilter: ['style'] });
  }), sel('Canvas/SoruSistemi/A'));
}

// On to the next question: past the panel (and an advert, if one shows); after
// the level's last question, the level again, so that a run may time more taps
// than a level has questions.
export async function nextQuestion(page) {
  const panels = `${sel('Canvas/DogruPanel/Devam')}, ${sel('Canvas/YanlisPanel/Devam')}, ${sel('Canvas/BittiPanel/Tekrar')}`;
  await page.waitForSelector(`${panels}, #advert[open]`, { timeout: 15000 });
  if (await page.$eval('#advert', (el) => el.open)) {
    await page.waitForSelector('#advert .ad-close[aria-disabled="false"]', { timeout: 15000 });
    await page.tap('#advert .ad-close');
  }
  await (await page.waitForSelector(panels, { timeout: 15000 })).tap();
  await waitFor(page, 'Canvas/SoruSistemi/A', { interactable: true });
}

// One tap on the element `selector` of a page that colours it without a
// script of its own (the floor's buttons, by CSS): from the touchstart's
// timeStamp to just after the frame that first shows the new colour, as
// measureTap's end. Call before the tap; await after it.
export function measureColourTap(page, selector) {
  return page.evaluate((s) => new Promise((done) => {
    const el = document.querySelector(s);
    const before = getComputedStyle(el).backgroundColor;
    addEventListener('touchstart', (e) => {
      const down = e.timeStamp;
      const look = () => {
        if (getComputedStyle(el).backgroundColor === before) return requestAnimationFrame(look);
        setTimeout(() => done(performance.now() - down), 0);  // this frame paints it
      };
      requestAnimationFrame(look);
    }, { once: true, capture: true });
  }), selector);
}
