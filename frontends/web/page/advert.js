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
//
// Where each part stands is the module's (game.advertPicture(), the table
// every front end draws); how it looks is style.css's (.ad-<part>).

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
  // back key; modality: how focus is moved (a11y.js); picture: where the
  // parts stand (game.advertPicture()).
  constructor(layer, { tap, back, modality, picture }) {
    this.layer = layer;
    this.picture = picture;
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
    const cards = this.picture.cards.values();
    for (const { part, rect } of this.picture.parts) frame.appendChild(this.part(part, rect, w, cards));
    frame.addEventListener('click', (event) => this.onClick(event, ad.close));
    this.layer.appendChild(frame);
  }

  // The element of one part of the picture; `cards` gives the next card's faces.
  part(part, rect, w, cards) {
    const el = box(`ad-${part}`, rect);
    switch (part) {
      case 'emblem':
        el.classList.add('asset-amblem');
        break;
      case 'title':
        el.textContent = w.title;
        el.setAttribute('role', 'heading');
        el.setAttribute('aria-level', '1');
        break;
      case 'card': {
        const { rank, suit, red } = cards.next().value;
        el.classList.add('asset-panel');
        el.classList.toggle('red', red);
        el.setAttribute('aria-hidden', 'true');
        el.append(box('ad-rank', this.picture.corner, rank + suit), box('ad-suit', this.picture.middle, suit));
        break;
      }
      case 'tagline':
        el.textContent = w.tagline;
        break;
      case 'play':
        el.textContent = w.play;
        el.setAttribute('aria-hidden', 'true');
        break;
      case 'tag':
        el.textContent = w.tag;
        break;
      case 'close':
        this.close = place(document.createElement('button'), rect);
        this.close.type = 'button';
        this.close.className = 'ad-close';
        this.close.dataset.advert = 'close';
        return this.close;
      case 'reward':
        this.rewardLine = el;
        break;
      case 'track':
        // The countdown's bar fills the track from the left.
        this.track = rect;
        this.bar = box('ad-bar', [0, 0, 0, rect[3]]);
        el.appendChild(this.bar);
        break;
    }
    return el;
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
    this.bar.style.width = `${this.track[2] * Math.min(1, Math.max(0, ad.progress))}px`;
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
