// Draws the game's shown objects as DOM elements, one element a shown object,
// nested as the objects are, and patched by path from the module's change
// lists (trivia_changes): an element that did not change is not touched, so
// keyboard focus and a screen reader's place survive every frame.
//
// The stage is the 1080x1920 canvas in CSS pixels, scaled to the window and
// letterboxed as the native window draws it. Inside it:
// - a button is a <button> named by the module's label; one the game has
//   made not interactable is shown faded and marked aria-disabled, so it
//   keeps its place in the tab order and a tap on it still reaches the game
//   (which ignores it), as in the window;
// - an image is a box of its colour, masked by its asset (images/images.css,
//   written by the image generator, says how each one stretches);
// - a text wraps between words inside its rect and shrinks by tenths until it
//   fits, never below half its size, as the window's painter does;
// - a node's "motion" (the emblem's pulse) is a Web Animation of the
//   element's transform and opacity, which the compositor plays with no work
//   on this thread; it is held at its phase while game time stands still (an
//   advert, a hidden page) and at its first key under reduced motion.

// The game eases between keys by u*u*(3-2*u): this curve, exactly.
const KEY_EASING = 'cubic-bezier(0.3333333, 0, 0.6666667, 1)';

// The keyframes of a motion (Exports.h): the first key holds before it and
// the last after it, to the cycle's end.
function motionFrames(m) {
  const key = (i) => ({
    transform: `translate(${m.x[i] ?? 0}px,${m.y[i] ?? 0}px) scale(${m.scale[i] ?? 1})`,
    opacity: Math.min(1, Math.max(0, m.alpha[i] ?? 1)),
    easing: KEY_EASING,
  });
  const last = m.times.length - 1;
  const frames = m.times.map((t, i) => ({ offset: t / m.duration, ...key(i) }));
  if (m.times[0] > 0) frames.unshift({ offset: 0, ...key(0) });
  if (m.times[last] < m.duration) frames.push({ offset: 1, ...key(last) });
  return frames;
}

function rgba(c) {
  const [r, g, b, a] = c;
  const byte = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);
  return `rgba(${byte(r)},${byte(g)},${byte(b)},${Math.min(1, Math.max(0, a))})`;
}

function nameOf(path) {
  return path.slice(path.lastIndexOf('/') + 1);
}

const fits = (line, box) => line.scrollWidth <= box.w + 0.5 && line.offsetHeight <= box.h + 0.5;

// A text shrinks in steps of a tenth of its size, never below half of it (6 px
// at least), until it fits its box.
const floorOf = (size) => Math.min(size, Math.max(6, Math.ceil(size / 2)));
const smaller = (px, floor) => Math.max(floor, Math.min(px - 1, Math.floor(px * 0.9)));

// Fits many texts: all are written at their own size and measured with one
// layout (most fit); those too big then shrink a step at a time all together,
// each round one layout for all of them (written first, then read), rather
// than a layout for every step of every text. The texts' boxes have fixed
// sizes, so one text's size never moves another's.
function fitAll(items) {
  for (const it of items) it.line.style.fontSize = `${it.size}px`;
  let shrinking = items.filter((it) => it.line.isConnected && !fits(it.line, it.box));
  const tooBig = new Set(shrinking);
  for (const it of items) it.h.fitted = !tooBig.has(it);
  for (const it of shrinking) {
    it.floor = floorOf(it.size);
    it.px = it.size;
  }
  shrinking = shrinking.filter((it) => it.px > it.floor);
  while (shrinking.length) {
    for (const it of shrinking) {
      it.px = smaller(it.px, it.floor);
      it.line.style.fontSize = `${it.px}px`;
    }
    shrinking = shrinking.filter((it) => it.px > it.floor && !fits(it.line, it.box));
  }
}

// Two texts alike but for their digits, place by place.
function sameShape(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) {
    const x = a.charCodeAt(i), y = b.charCodeAt(i);
    if (x !== y && !(x >= 48 && x <= 57 && y >= 48 && y <= 57)) return false;
  }
  return true;
}

export class Renderer {
  // stage: the element that stands for the canvas. options.reducedMotion: a
  // function answering whether the player asked for less motion; then the
  // motions hold their first key (call holdMotions() when it changes).
  constructor(stage, { reducedMotion = () => false } = {}) {
    this.stage = stage;
    this.reducedMotion = reducedMotion;
    this.motions = new Set(); // held elements playing a motion
    // Game time stands still while the page is hidden: so do the motions.
    document.addEventListener('visibilitychange', () => this.holdMotions());
    this.held = new Map();  // path -> { el, node, img, txt, line, said }
    this.toFit = [];        // texts written in this change list, fitted at its end
    this.moving = new Set(); // held elements drawn through a transform
    this.placed = new Set(); // those placed by the change list being applied
  }

  // Lays the elements that stopped moving out where they stopped: an element
  // at rest is placed by layout, on whole pixels of the screen (the pieces of
  // a stretched image meet there), as it was first drawn.
  settle() {
    for (const h of this.moving) {
      if (this.placed.has(h) || !h.el.isConnected) continue;
      this.place(h, h.box[0], h.box[1], h.node.rect[2], h.node.rect[3], true);
    }
    this.placed.clear();
  }

  // Elements by path, for input and focus.
  element(path) {
    const h = this.held.get(path);
    return h ? h.el : null;
  }

  node(path) {
    const h = this.held.get(path);
    return h ? h.node : null;
  }

  pathOf(el) {
    for (let e = el; e && e !== this.stage; e = e.parentElement) if (e.dataset && e.dataset.path) return e.dataset.path;
    return null;
  }

  // The shown buttons, in document order.
  buttons() {
    return [...this.stage.querySelectorAll('button[data-path]')];
  }

  // Applies one change list. Returns what happened, for focus and the live
  // region: the paths that appeared, the nodes listed, the paths removed.
  apply(changes) {
    const result = { scene: changes.scene, full: !!changes.full, added: [], listed: changes.nodes || [], removed: changes.removed || [] };
    if (changes.full) {
      for (const h of this.held.values()) if (h.el.parentElement === this.stage) h.el.remove();
      for (const h of this.motions) this.updateMotion(h, null);
      this.held.clear();
      this.moving.clear();
    }
    for (const path of result.removed) {
      const h = this.held.get(path);
      if (!h) continue;
      h.el.remove();
      this.updateMotion(h, null);
      this.held.delete(path);
      this.moving.delete(h);
    }
    const touched = new Set();
    for (const node of result.listed) {
      const h = this.held.get(node.path);
      if (h) this.update(h, node);
      else {
        this.create(node);
        result.added.push(node.path);
      }
      const button = this.held.get(node.path).el.closest('button');
      if (button) touched.add(button);
    }
    for (const button of touched) this.name(button);
    this.settle();
    fitAll(this.toFit);
    this.toFit = [];
    return result;
  }

  create(node) {
    const parent = node.parent === null || node.parent === undefined ? null : this.held.get(node.parent);
    while (node.button && parent) {
      const outer = parent.el.closest('button');
      const held = outer && this.held.get(outer.dataset.path);
      if (!held) break;
      this.demote(held);
    }
    const el = document.createElement(node.button && !(parent && parent.el.closest('button')) ? 'button' : 'span');
    el.className = 'node';
    el.dataset.path = node.path;
    if (el.tagName === 'BUTTON') el.type = 'button';
    const h = { el, node: null, img: null, txt: null, line: null, said: null, frozen: false, box: null, scaled: false, layer: false, motion: null };
    this.held.set(node.path, h);
    this.update(h, node);
  }

  // A button that holds buttons (a panel that swallows taps around its own
  // buttons) cannot be a <button>: it becomes a plain element, its children kept.
  demote(h) {
    if (!h || h.el.tagName !== 'BUTTON') return;
    const span = document.createElement('span');
    span.className = h.el.className;
    span.dataset.path = h.el.dataset.path;
    span.style.cssText = h.el.style.cssText;
    span.classList.remove('disabled');
    while (h.el.firstChild) span.appendChild(h.el.firstChild);
    h.el.replaceWith(span);
    h.el = span;
  }

  update(h, node) {
    const old = h.node;
    const el = h.el;
    h.node = node;

    const parent = node.parent === null || node.parent === undefined ? null : this.held.get(node.parent);
    const parentEl = parent ? parent.el : this.stage;
    const [px, py] = parent ? parent.node.rect : [0, 0];
    const rectChanged = !old || old.rect.some((v, i) => v !== node.rect[i]) || (parent && (el._px !== px || el._py !== py));
    if (rectChanged) {
      el._px = px;
      el._py = py;
      this.place(h, node.rect[0] - px, node.rect[1] - py, node.rect[2], node.rect[3]);
      this.placed.add(h);
    }
    // A scaled or faded element cannot hold children: they are placed in
    // canvas units, and drawn at their own colour's alpha.
    if (parent && (parent.scaled || parent.layer)) {
      this.place(parent, parent.box[0], parent.box[1], parent.node.rect[2], parent.node.rect[3], true);
    }
    const resized = !old || old.rect[2] !== node.rect[2] || old.rect[3] !== node.rect[3];
    if (el.parentElement !== parentEl || el._order !== node.order) {
      el._order = node.order;
      let before = null;
      for (const sibling of parentEl.children) {
        if (sibling === el || sibling._order === undefined) continue;
        if (sibling._order > node.order) {
          before = sibling;
          break;
        }
      }
      parentEl.insertBefore(el, before);
    }

    this.updateImage(h, old ? old.image : null, node.image);
    this.updateText(h, old ? old.text : null, node.text, resized);
    this.updateButton(h, old ? old.button : null, node.button);
    this.updateMotion(h, node.motion);
  }

  // Starts, changes or stops the element's motion; each listing sets its
  // phase as the game has it.
  updateMotion(h, motion) {
    if (!motion) {
      if (h.motion) h.motion.cancel();
      h.motion = null;
      this.motions.delete(h);
      return;
    }
    const shape = JSON.stringify([motion.times, motion.x, motion.y, motion.scale, motion.alpha, motion.duration, motion.loop]);
    if (!h.motion || h.motionShape !== shape) {
      if (h.motion) h.motion.cancel();
      h.motion = h.el.animate(motionFrames(motion), {
        duration: motion.duration * 1000,
        iterations: motion.loop ? Infinity : 1,
        fill: 'both',
      });
      h.motionShape = shape;
      this.motions.add(h);
    }
    h.motion.currentTime = motion.at * 1000;
    this.holdMotion(h);
  }

  // A motion plays while game time runs and the player wants motion; held,
  // it keeps its phase (under reduced motion, its first key).
  holdMotion(h) {
    const reduced = this.reducedMotion();
    if (reduced) h.motion.currentTime = 0;
    if (reduced || !h.node.motion.running || document.hidden) h.motion.pause();
    else h.motion.play();
  }

  holdMotions() {
    for (const h of this.motions) this.holdMotion(h);
  }

  // Puts an element at (x, y) in its parent, w x h in size. It is laid out
  // there the first time; later, a move is a `transform` of the box it was
  // laid out in (the panels that slide in), and so is a growth that keeps the
  // shape of an image that holds nothing else (the emblem's pulse): neither
  // asks the browser for a layout, only a paint. Any other change of size
  // lays it out anew. h.box: where it is (its x and y, the translation's
  // origin and its laid-out size).
  place(h, x, y, w, hgt, flat = false) {
    const el = h.el;
    const b = h.box;
    const alone = h.txt === null && !h.node.text && el.childElementCount === (h.img ? 1 : 0);
    const sameSize = b && w === b[4] && hgt === b[5];
    const sameShape = b && alone && b[4] > 0 && b[5] > 0 && Math.abs(w * b[5] - hgt * b[4]) <= 1e-6 * b[4] * b[5];
    if (!flat && (sameSize || sameShape)) {
      const k = w / b[4];
      h.scaled = k !== 1;
      h.box = [x, y, b[2], b[3], b[4], b[5]];
      const dx = x - b[2], dy = y - b[3];
      const moved = dx || dy || h.scaled;
      el.style.transform = moved ? `translate(${dx}px,${dy}px)${h.scaled ? ` scale(${k})` : ''}` : '';
      if (moved) this.moving.add(h);
      else this.moving.delete(h);
      // An image alone that keeps moving is a layer of its own, its colour's
      // alpha its opacity: the compositor then moves and fades it, with no
      // new paint (the emblem pulses and fades in every frame).
      this.layer(h, alone && !h.node.button && (h.layer || moved));
      return;
    }
    this.moving.delete(h);
    this.layer(h, false);
    h.scaled = false;
    h.box = [x, y, x, y, w, hgt];
    el.style.transform = '';
    el.style.left = `${x}px`;
    el.style.top = `${y}px`;
    el.style.width = `${w}px`;
    el.style.height = `${hgt}px`;
  }

  layer(h, on) {
    if (on === h.layer) return;
    h.layer = on;
    h.el.style.willChange = on ? 'transform, opacity' : '';
    this.paintColour(h);
  }

  paintColour(h) {
    const image = h.node.image;
    if (!h.img || !image) {
      h.el.style.opacity = '';
      return;
    }
    const [r, g, b, a] = image.color;
    h.img.style.backgroundColor = rgba(h.layer ? [r, g, b, 1] : image.color);
    h.el.style.opacity = h.layer ? String(Math.min(1, Math.max(0, a))) : '';
  }

  updateImage(h, was, image) {
    if (JSON.stringify(was) === JSON.stringify(image)) return;
    if (!image) {
      if (h.img) h.img.remove();
      h.img = null;
      this.layer(h, false);
      return;
    }
    if (!h.img) {
      h.img = document.createElement('span');
      h.img.setAttribute('aria-hidden', 'true');
      h.el.prepend(h.img);
    }
    const look = image.asset ? `img asset-${image.asset}` : 'img';
    if (h.img.className !== look) h.img.className = look;
    this.paintColour(h);
  }

  updateText(h, was, text, resized) {
    const same = was && text && was.text === text.text && was.size === text.size && was.bold === text.bold &&
      was.align === text.align && was.color.every((v, i) => v === text.color[i]) && was.spoken === text.spoken &&
      was.heading === text.heading;
    if (same && !resized) return;
    if (!text) {
      if (h.txt) h.txt.remove();
      h.txt = h.line = h.said = null;
      return;
    }
    if (!h.txt) {
      h.txt = document.createElement('span');
      h.line = document.createElement('span');
      h.line.className = 'line';
      h.txt.appendChild(h.line);
      // Text comes after the image (drawn over it) and before the children.
      if (h.img) h.img.after(h.txt);
      else h.el.prepend(h.txt);
    }
    if (h.txt.className !== `txt ${text.align}`) h.txt.className = `txt ${text.align}`;
    this.speak(h, text);
    // A count or a clock whose digits changed keeps its width (the font's
    // digits are all one width): if it fitted at its size it still does, and
    // the page need not ask for a layout to know it.
    const sameWidth = same === false && was && !resized && h.fitted && was.size === text.size && was.bold === text.bold &&
      sameShape(was.text, text.text);
    h.line.textContent = text.text;
    h.line.style.color = rgba(text.color);
    h.line.style.fontWeight = text.bold ? 'bold' : 'normal';
    if (sameWidth) return;
    const [, , w, hgt] = h.node.rect;
    this.toFit.push({ h, line: h.line, box: { w, h: hgt }, size: text.size });
  }

  // How a screen reader hears a text, where the module says (engine/ui/Spoken.h):
  // a title is a heading (a scene's of level 1, a panel's of level 2), and a
  // text said otherwise than it reads ("100" as "100 gold") is said by a
  // hidden twin instead.
  speak(h, text) {
    if (text.heading) {
      h.txt.setAttribute('role', 'heading');
      h.txt.setAttribute('aria-level', h.node.path.split('/').length > 2 ? '2' : '1');
    } else if (h.txt.hasAttribute('role')) {
      h.txt.removeAttribute('role');
      h.txt.removeAttribute('aria-level');
    }
    if (text.spoken) {
      if (!h.said) {
        h.said = document.createElement('span');
        h.said.className = 'sr-only';
        h.txt.appendChild(h.said);
        h.line.setAttribute('aria-hidden', 'true');
      }
      if (h.said.textContent !== text.spoken) h.said.textContent = text.spoken;
    } else if (h.said) {
      h.said.remove();
      h.said = null;
      h.line.removeAttribute('aria-hidden');
    }
  }

  // A button is named by the texts it shows, as any page's button, unless
  // the module names it otherwise (the back control's arrow is "Back"); one
  // that shows no text (only an image) by the module's label.
  name(el) {
    const h = this.held.get(el.dataset.path);
    if (!h) return;
    const texts = [...el.querySelectorAll('.line')].map((line) => line.textContent.trim()).filter(Boolean).join(' ').replace(/\s+/g, ' ');
    const label = (h.node.button && h.node.button.label) || nameOf(h.node.path);
    if (texts === label.replace(/\s+/g, ' ').trim()) el.removeAttribute('aria-label');
    else if (el.getAttribute('aria-label') !== label) el.setAttribute('aria-label', label);
  }

  updateButton(h, was, button) {
    if (h.el.tagName !== 'BUTTON') return;
    if (was && button && was.label === button.label && was.interactable === button.interactable) return;
    const b = button || { interactable: true, label: nameOf(h.node.path) };
    h.el.classList.toggle('disabled', !b.interactable);
    if (b.interactable) h.el.removeAttribute('aria-disabled');
    else h.el.setAttribute('aria-disabled', 'true');
  }
}

// The band across the foot of the canvas that says, in the player's language,
// that progress is not being saved (the module's "notice"; empty while saving
// works), over the game and out of the way of taps. It is a polite status
// region, so a screen reader says it when it appears.
export class NoticeBand {
  constructor(stage) {
    this.el = document.createElement('p');
    this.el.className = 'save-notice';
    this.el.setAttribute('role', 'status');
    this.el.hidden = true;
    this.text = '';
    stage.appendChild(this.el);
  }

  show(text = '') {
    if (text === this.text) return;
    this.text = text;
    this.el.textContent = text;
    this.el.hidden = !text;
  }
}
