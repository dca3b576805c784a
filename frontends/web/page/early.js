// The page's first script: the build writes it at the end of the body, so
// it runs before anything else of the page and once every element, the
// start's picture (picture.js) among them, is parsed. It shows the picture,
// then, once the browser has painted it, asks for what the start waits on
// longest, which the browser then works on while the rest of the page
// starts: the module (compiled as it downloads), the tab's Web Lock
// (tabs.js), the saved progress's database (storage.js) and the page's own
// script (main.js, bundled as page.js). At CPU x4 a lock or a database
// takes the browser some 100 ms to answer, whenever it is asked. main.js
// picks the picture and the three up from window.triviaEarly.
//
// Only asked for, nothing taken: the progress is read, and this tab made its
// owner, once the lock is held (tabs.js, storage.js), as before.

import { showPicture } from './picture.js';

export const LOCK = 'trivia-progress';
export const DATABASE = 'trivia';
export const VALUES = 'progress';  // key -> the value's text
export const META = 'meta';        // "owner": the token of the tab that plays; "carried": localStorage read once
// How long a starting tab waits for the lock before it says the game plays elsewhere.
const RELOAD_GRACE_MS = 1500;

export function requested(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// The database, made on the first visit; a rejection where the browser refuses it.
export function openDatabase(indexedDB = () => globalThis.indexedDB) {
  try {
    const factory = indexedDB();  // a SecurityError here where the browser refuses it
    if (!factory) throw new Error('this browser has no IndexedDB');
    const request = factory.open(DATABASE, 1);
    request.onupgradeneeded = () => {
      request.result.createObjectStore(VALUES);
      request.result.createObjectStore(META);
    };
    // Another tab of an older build holding the database open: this one waits (and times out).
    return requested(request);
  } catch (error) {
    return Promise.reject(error);
  }
}

export function webLocks() {
  try {
    return navigator.locks && typeof navigator.locks.request === 'function' ? navigator.locks : null;
  } catch {
    return null;
  }
}

// Asks for the lock. Resolves true once held (it then stays until the page
// goes), false when another tab holds it past `options.signal`, and true
// where the browser refuses locks altogether (site data blocked: each tab
// then plays from memory alone). `stolen()` is called if it is taken away
// once held.
export function takeLock(locks, options, stolen) {
  return new Promise((granted) => {
    let held = false;
    locks.request(LOCK, options, () => {
      held = true;
      granted(true);
      // Held for the page's life, and let go as it goes (a reload, another
      // address), so the page after it in this tab finds it free.
      return new Promise((letGo) => addEventListener('pagehide', letGo, { once: true }));
    }).catch(() => {
      if (held) stolen();
      else if (options.signal && options.signal.aborted) granted(false);  // another tab kept it
      else granted(true);
    });
  });
}

// The module and the page's script, by the addresses the page names them
// (the build gives each its name by content).
const named = (rel) => {
  const link = document.querySelector(`link[rel="${rel}"]`);
  return link ? link.href : '';
};

// The module, compiled as it downloads where the server says it is one.
function compileModule() {
  return fetch(named('trivia-module')).then(async (r) => {
    if (!r.ok) throw new Error(`trivia.wasm: ${r.status} ${r.statusText}`);
    const type = (r.headers.get('content-type') || '').split(';')[0].trim();
    return type === 'application/wasm' ? WebAssembly.compileStreaming(r) : WebAssembly.compile(await r.arrayBuffer());
  });
}

// The page's script (main.js and its modules): it runs once it has come,
// every element of the page being there already. Where it cannot be had,
// the page says so (no picture goes on taking taps).
function loadScript(picture) {
  const script = document.createElement('script');
  script.src = named('trivia-script');
  script.onerror = () => {
    if (picture) picture.drop();
    const box = document.getElementById('failure');
    box.textContent = `The game could not start: ${script.src} did not load.`;
    box.hidden = false;
  };
  document.body.appendChild(script);
}

// What the start waits on longest, asked for together.
function ask(picture) {
  const module = compileModule();
  const database = openDatabase();
  // Each is reported where it is used (main.js, storage.js), not here.
  for (const p of [module, database]) p.catch(() => {});
  // Taken away before tabs.js listens: it hears of it as it starts listening.
  let stolen = () => { stolen = null; };
  const locks = webLocks();
  // A reload (or a new address in the same tab) may ask for the lock before
  // the page it replaces has let it go: that page is going, so this one waits
  // a little before it says that another tab plays.
  const lock = locks ? takeLock(locks, { signal: AbortSignal.timeout(RELOAD_GRACE_MS) }, () => stolen()) : Promise.resolve(true);
  const onStolen = (callback) => {
    if (stolen) stolen = callback;
    else callback();
  };
  loadScript(picture);
  return { module, database, lock, onStolen };
}

// The start's picture first (the player can tap it while the rest starts),
// then the asks, after the frame that paints it: asked at once, their work
// on this thread (some 20 ms at CPU x4) came before that frame and held the
// picture back, for answers that come after it anyway. A hidden page paints
// no frame until it is shown: it asks at once.
export function askEarly() {
  performance.mark('trivia-head');
  const picture = showPicture();
  const go = () => {
    window.triviaEarly = { picture, ...ask(picture) };
  };
  if (document.hidden) go();
  else requestAnimationFrame(() => setTimeout(go, 0));
}
