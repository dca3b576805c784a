// The house advert over the game, drawn from the module's "ad" state: what it
// says, its countdown (the seconds it shows) and whether it may close are the
// module's (the shared advert rules); the page draws them and hands every tap
// on the advert, and the close button's, back to the module as a tap in the
// advert's own 1080x1920 frame. The game under it stands still: the module
// runs no game time while an advert shows.
//
// It is a modal <dialog>, opened with showModal() in the very call that
// draws it: the rest of the page is inert at once and the focus is on its
// close button, so no key or tap pressed after it appeared, however soon,
// reaches the game under it. The browser's own close request (Escape, a
// phone's back gesture) is the game's back key, which closes the advert
// where its close button would. When it closes, update() hands back the
// element the player had focused before it.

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
  // layer: the <dialog> that covers the window while an advert shows.
  // tap(x, y): hands a tap in the advert's frame to the module; back(): the
  // back key; modality: how focus is moved (a11y.js).
  constructor(layer, { tap, back, modality }) {
    this.layer = layer;
    this.tap = tap;
    this.modality = modality;
    this.kind = null;
    this.frame = null;
    this.had = null;  // what had the focus before the advert
    layer.addEventListener('cancel', (event) => {
      event.preventDefault();
      back();
    });
  }

  get showing() {
    return this.kind !== null;
  }

  // Called with each change list's "ad". When the advert has just closed,
  // returns { had }: the element that had the focus before it.
  update(ad) {
    if (!ad) return this.kind !== null ? this.hide() : null;
    if (this.kind !== ad.kind) this.build(ad);
    this.show(ad);
    // Opened again if the browser closed it (a close request it would not
    // let the page refuse) while the module still shows the advert.
    if (!this.layer.open) this.open();
    return null;
  }

  open() {
    if (this.had === null) this.had = document.activeElement;
    this.layer.showModal();
    this.modality.focus(this.close);
  }

  build(ad) {
    this.kind = ad.kind;
    const w = ad.words;
    this.layer.replaceChildren();
    const frame = (this.frame = document.createElement('div'));
    frame.className = 'ad-frame';
    this.layer.setAttribute('aria-label', w.title);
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
  }

  show(ad) {
    const w = ad.words;
    const badge = ad.closable ? w.closeMark : String(ad.seconds);
    if (this.close.textContent !== badge) this.close.textContent = badge;
    this.close.setAttribute('aria-label', ad.closable ? w.close : `${w.close} (${badge})`);
    this.close.classList.toggle('waiting', !ad.closable);
    if (this.close.getAttribute('aria-disabled') !== String(!ad.closable)) this.close.setAttribute('aria-disabled', String(!ad.closable));
    if (ad.kind === 'rewarded') {
      const line = ad.seconds > 0 ? `${w.rewardIn}${ad.seconds}${w.unit}` : w.earned;
      if (this.rewardLine.textContent !== line) this.rewardLine.textContent = line;
    }
    this.bar.style.width = `${800 * Math.min(1, Math.max(0, ad.progress))}px`;
  }

  hide() {
    this.kind = null;
    const had = this.had;
    this.had = null;
    if (this.layer.open) this.layer.close();
    this.layer.replaceChildren();
    return { had };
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
