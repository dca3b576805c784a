// The new player's start picture for index.html (page/picture.js): the
// module started on an empty store under node, and the change lists of its
// first frames put on a document by the page's own renderer (render.js) on
// jsdom, which has no layout: every text is written at its
// own size, where the page would shrink one that does not fit. The page
// replaces the picture with its own drawing once the module runs.
//
//   const { scene, html } = await startPicture({ module, page, js });

import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { JSDOM } from 'jsdom';

export async function startPicture({ module, page, js }) {
  const { window } = new JSDOM('<!doctype html><html><body><div id="stage"></div></body></html>');
  // jsdom plays no animations: a motion stays at its element's own place.
  window.Element.prototype.animate = () => ({ cancel() {}, pause() {}, play() {}, currentTime: 0 });
  for (const name of ['document', 'Element', 'HTMLElement', 'Node']) globalThis[name] = window[name];
  try {
    const load = (dir, file) => import(pathToFileURL(path.join(dir, file)).href);
    const [{ Renderer }, { copyOf }, { openTrivia }] =
      await Promise.all([load(page, 'render.js'), load(page, 'picture.js'), load(js, 'trivia.js')]);
    const values = new Map();
    const game = await openTrivia(fs.readFileSync(module), {
      store: { get: (key) => values.get(key) ?? null, set: (key, value) => values.set(key, value) },
      write: () => {},
    });
    const started = game.start({ seed: 1n });
    if (!started.ok) throw new Error(started.message);
    // Drawn as the page draws it, frame by frame, until a frame changes
    // nothing: the start moves a new player on to the language choice in
    // its first frame, and what the menu leaves goes in the next.
    const stage = window.document.getElementById('stage');
    const renderer = new Renderer(stage);
    let { scene } = renderer.apply(game.changes());
    for (let frame = 0; frame < 120; ++frame) {
      game.frames(1);
      const changes = game.changes();
      if (!changes) break;
      ({ scene } = renderer.apply(changes));
    }
    return { scene, html: copyOf(stage) };
  } finally {
    for (const name of ['document', 'Element', 'HTMLElement', 'Node']) delete globalThis[name];
  }
}
