// The house advert over the game, drawn from the module's "ad" state: what it
// says, its countdown and whether it may close are the module's (the shared
// advert rules); the page draws them and hands every tap on the advert, and
// the close button's, back to the module as a tap in the advert's own
// 1080x1920 frame. The game under it stands still: the module runs no game
// time while an advert shows.

const CARDS = [
  { rank: 'K', suit: '♥', red: true, rect: [150, 650, 260, 370] },
  { rank: 'A', suit: '♠', red: false, rect: [410, 600, 260, 370] },
  { rank: 'Q', suit: '♦', red: true, rect: [670, 650, 260, 370] },
];

function place(el, [x, y, w, h]) {
  el.style.left = `${x}px`;
  el.style.top = `${y}px`;
  el.style.width = `${w}px`;
  el.style.height = `${h}px`;
  return el;
}

function box(cls, rect, text) {
  const el = place(document.createElement('span'), rect);
  el.className = cls;
  if (text !== undefined) el.textContent = text;
  return el;
}

export class AdvertView {
  // layer: the element that covers the window while an advert shows.
  // tap(x, y): hands a tap in the advert's frame to the module.
  constructor(layer, { tap }) {
    this.layer = layer;
    this.tap = tap;
    this.kind = null;
    this.frame = null;
  }

  get showing() {
    return this.kind !== null;
  }

  // Called with each change list's "ad"; returns true when an advert appeared.
  update(ad) {
    if (!ad) {
      if (this.kind !== null) this.hide();
      return false;
    }
    const appeared = this.kind !== ad.kind;
    if (appeared) this.build(ad);
    this.show(ad);
    return appeared;
  }

  build(ad) {
    this.kind = ad.kind;
    const w = ad.words;
    this.layer.replaceChildren();
    const frame = (this.frame = document.createElement('div'));
    frame.className = 'ad-frame';
    frame.setAttribute('role', 'dialog');
    frame.setAttribute('aria-modal', 'true');
    frame.setAttribute('aria-label', w.title);
    frame.appendChild(box('ad-emblem asset-amblem', [190, 420, 700, 700]));
    const title = box('ad-title', [40, 240, 1000, 170], w.title);
    title.setAttribute('role', 'heading');
    title.setAttribute('aria-level', '1');
    frame.appendChild(title);
    for (const card of CARDS) {
      const c = box(`ad-card asset-panel${card.red ? ' red' : ''}`, card.rect);
      c.setAttribute('aria-hidden', 'true');
      c.append(box('ad-rank', [22, 12, 140, 90], card.rank + card.suit), box('ad-suit', [0, 100, 260, 240], card.suit));
      frame.appendChild(c);
    }
    frame.appendChild(box('ad-tagline', [40, 1110, 1000, 110], w.tagline));
    const play = box('ad-play', [240, 1300, 600, 160], w.play);
    play.setAttribute('aria-hidden', 'true');
    frame.appendChild(play);
    frame.appendChild(box('ad-tag', [40, 70, 190, 80], w.tag));
    this.close = place(document.createElement('button'), ad.close);
    this.close.type = 'button';
    this.close.className = 'ad-close';
    this.close.dataset.advert = 'close';
    frame.appendChild(this.close);
    this.rewardLine = box('ad-reward', [40, 1620, 1000, 100]);
    frame.appendChild(this.rewardLine);
    frame.appendChild(box('ad-track', [140, 1760, 800, 20]));
    this.bar = box('ad-bar', [140, 1760, 0, 20]);
    frame.appendChild(this.bar);
    frame.addEventListener('click', (event) => this.onClick(event, ad.close));
    this.layer.appendChild(frame);
    this.layer.hidden = false;
  }

  show(ad) {
    const w = ad.words;
    const badge = ad.closable ? '×' : String(Math.max(1, Math.ceil(ad.remaining - 1e-9)));
    if (this.close.textContent !== badge) this.close.textContent = badge;
    this.close.setAttribute('aria-label', ad.closable ? w.close : `${w.close} (${badge})`);
    this.close.classList.toggle('waiting', !ad.closable);
    if (this.close.getAttribute('aria-disabled') !== String(!ad.closable)) this.close.setAttribute('aria-disabled', String(!ad.closable));
    if (ad.kind === 'rewarded') {
      const left = Math.ceil(ad.remaining - 1e-9);
      const line = left > 0 ? `${w.rewardIn}${left}${w.unit}` : w.earned;
      if (this.rewardLine.textContent !== line) this.rewardLine.textContent = line;
    }
    this.bar.style.width = `${800 * Math.min(1, Math.max(0, ad.progress))}px`;
  }

  hide() {
    this.kind = null;
    this.layer.replaceChildren();
    this.layer.hidden = true;
  }

  onClick(event, closeRect) {
    event.stopPropagation();
    const [cx, cy, cw, ch] = closeRect;
    if (event.target === this.close && event.detail === 0) {
      // Enter or Space on the close button: a tap at its centre.
      this.tap(cx + cw / 2, cy + ch / 2);
      return;
    }
    const r = this.frame.getBoundingClientRect();
    this.tap(((event.clientX - r.left) / r.width) * 1080, ((event.clientY - r.top) / r.height) * 1920);
  }
}
