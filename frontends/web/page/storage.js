// Saved progress in the browser: the game's seven keys in IndexedDB, each as
// its decimal text under its bare key. The module reads and writes them
// through its two synchronous store imports, so the page answers them from a
// copy in memory that it loads before the game starts (the load begins with
// the page, beside the module's compile), and writes each change through at
// once in a transaction of its own with `durability: 'strict'`: committed
// means on disk, so a browser killed a second after a reward keeps it. (A
// change made while a transaction is still on its way goes with the next one;
// localStorage, which older builds used, reaches the disk only now and then.)
//
// The module parses the texts itself: a damaged value reads 0 for that key
// alone and the others are kept.
//
// The browser may refuse all of it (site data blocked, no IndexedDB, an open
// that fails or never answers) or some writes (a full quota). The game then
// plays on from memory: set() answers false and the module shows that
// progress is not being saved. A refused write is offered again with the next
// change (and when the page is hidden), with every value still unsaved; when
// one is taken, the module is told so the notice goes. Where the progress
// could not be read at all, nothing is ever written in this page's life: a
// fresh game's values must not overwrite progress the browser only hid.
//
// A change not yet committed when the page goes (a reload, the tab closed:
// the browser may drop a transaction still on its way) is also kept, as a
// journal, in localStorage under "trivia-journal", which the browser keeps
// across a reload at once: the next start of the same progress puts it in.
// The journal names the tab that wrote it and counts only while that tab is
// the one that last owned the progress, so it never brings back what a
// newer tab has replaced.
//
// One tab plays at a time (tabs.js). The tab that plays writes its token
// under "owner" when it loads, and every write checks it in the same
// transaction: a tab that another has taken over never writes again, even
// before it has heard of the take-over.

import { META, VALUES, openDatabase, requested } from './early.js';

// Older builds kept each key in localStorage as "trivia.<key>". That progress
// is carried over once, when the database has none yet, then removed.
export const PREFIX = 'trivia.';

const JOURNAL = 'trivia-journal';  // in localStorage: { owner, values } not yet committed
// An open or a first read that takes longer than this is taken as refused.
const LOAD_TIMEOUT_MS = 5000;

const strict = { durability: 'strict' };
const reason = (error) => (error && error.message ? error.message : String(error || 'refused'));

function committed(tx) {
  return new Promise((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onabort = () => reject(tx.error || new Error('the transaction was aborted'));
  });
}

// The "trivia.*" keys of localStorage, bare; none where it cannot be read.
function legacyValues(localStorage) {
  const found = new Map();
  try {
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      if (key && key.startsWith(PREFIX)) found.set(key.slice(PREFIX.length), localStorage.getItem(key));
    }
  } catch {
    // blocked or missing: nothing to carry
  }
  return found;
}

// The journal a page left, if it is one; null where there is none or it cannot be read.
function readJournal(localStorage) {
  try {
    const journal = JSON.parse(localStorage.getItem(JOURNAL));
    return journal && typeof journal.owner === 'string' && journal.values && typeof journal.values === 'object' ? journal : null;
  } catch {
    return null;
  }
}

// Makes `token` the owner and reads every value; the first time, the
// localStorage progress goes in, for each key the database does not have.
async function claim(db, token, legacy, journal) {
  // Only what is carried must reach the disk before localStorage lets it go:
  // the owner's token alone is written again at the next start anyway.
  const tx = db.transaction([VALUES, META], 'readwrite', legacy.size || journal ? strict : { durability: 'relaxed' });
  const values = tx.objectStore(VALUES), meta = tx.objectStore(META);
  const found = new Map();
  const keys = values.getAllKeys(), texts = values.getAll();
  const carried = meta.get('carried');
  const owner = meta.get('owner');  // the last of the reads: once it is done, so are the others
  meta.put(token, 'owner');
  owner.onsuccess = () => {
    keys.result.forEach((key, i) => found.set(String(key), typeof texts.result[i] === 'string' ? texts.result[i] : String(texts.result[i])));
    // What the last owner changed and could not commit before its page went.
    if (journal && journal.owner === owner.result) {
      for (const [key, text] of Object.entries(journal.values)) {
        if (typeof text !== 'string') continue;
        values.put(text, key);
        found.set(key, text);
      }
    }
    if (carried.result) return;
    for (const [key, text] of legacy) {
      if (found.has(key) || text === null) continue;
      values.put(text, key);
      found.set(key, text);
    }
    meta.put(true, 'carried');
  };
  await committed(tx);
  return found;
}

// `opening`: the database's open, as the page's first script asked for it (early.js).
export function openProgress({
  opening = openDatabase(),
  localStorage = () => globalThis.localStorage,
  onError = () => {},
  loadTimeout = LOAD_TIMEOUT_MS,
} = {}) {
  const token = `${Date.now().toString(36)}-${Math.random().toString(36).slice(2)}`;
  const memory = new Map();   // every value the game reads: loaded, then each change
  const written = new Set();  // keys the game has written this session
  const pending = new Map();  // key -> when its oldest change not yet committed was made
  let mode = 'loading';       // then 'saving', 'memory' (never writes) or 'stopped' (another tab plays)
  let db = null;
  let writing = false;
  let saving = true;          // the last write was taken
  let game = null;            // told when saving stops or works again
  let taken = () => {};
  let loaded = null;          // the load, once asked for
  let measured = 0;

  const told = new Set();
  const report = (what, error) => {
    if (told.has(what)) return;
    told.add(what);
    onError(`storage: ${what}: ${reason(error)}; progress is kept only while the page is open`);
  };

  opening.then((d) => {
    d.onversionchange = () => d.close();  // a later build upgrading it: it goes on with memory
  }, () => {});

  // The module keeps its own copy and its own refused keys: a write of a
  // value it already holds makes it ask set() again, so its notice follows.
  function tell() {
    const key = [...written].pop();
    if (!game || key === undefined) return;
    try {
      game.command(`set ${key} ${memory.get(key)}`);
    } catch {
      // a module that stopped has nothing to show
    }
  }
  function setSaving(ok) {
    if (ok === saving) return;
    saving = ok;
    tell();
  }

  function refused(batch, error) {
    for (const [key, { since }] of batch) if (!pending.has(key)) pending.set(key, since);
    report('cannot write', error);
    setSaving(false);
  }

  // The journal holds the changes not yet committed (pending or on their way).
  const unsaved = new Map();  // key -> text
  let journalStore = null;    // localStorage, once the progress is loaded
  function journal() {
    if (!journalStore) return;
    try {
      if (unsaved.size) journalStore.setItem(JOURNAL, JSON.stringify({ owner: token, values: Object.fromEntries(unsaved) }));
      else journalStore.removeItem(JOURNAL);
    } catch {
      // refused (a full quota, storage blocked): the transaction alone keeps it
    }
  }

  function flush() {
    if (writing || !pending.size || mode !== 'saving') return;
    // key -> { since: when its oldest uncommitted change was made, text: what goes in }
    const batch = new Map([...pending].map(([key, since]) => [key, { since, text: memory.get(key) }]));
    pending.clear();
    let fenced = false;
    let tx;
    try {
      tx = db.transaction([VALUES, META], 'readwrite', strict);
      const owner = tx.objectStore(META).get('owner');
      owner.onsuccess = () => {
        if (owner.result === token) return;
        fenced = true;
        tx.abort();
      };
      const values = tx.objectStore(VALUES);
      for (const [key, { text }] of batch) values.put(text, key);
    } catch (error) {
      refused(batch, error);  // the connection was closed under us
      return;
    }
    writing = true;
    tx.oncomplete = () => {
      writing = false;
      for (const [key, { text }] of batch) if (unsaved.get(key) === text && !pending.has(key)) unsaved.delete(key);
      journal();
      // For make bench; the last thousand at most are kept.
      if (++measured % 1000 === 0) performance.clearMeasures('trivia-store-write');
      performance.measure('trivia-store-write', { start: Math.min(...[...batch.values()].map((b) => b.since)) });
      setSaving(true);
      flush();
    };
    tx.onabort = () => {
      writing = false;
      if (!fenced) return refused(batch, tx.error);
      stop();
      taken();
    };
  }

  function stop() {
    mode = 'stopped';
    pending.clear();
    unsaved.clear();
    journal();
  }

  document.addEventListener('visibilitychange', () => document.visibilityState === 'hidden' && flush());

  return {
    token,
    // The module's two store calls.
    store: {
      get: (key) => (memory.has(key) ? memory.get(key) : null),
      set(key, value) {
        memory.set(key, value);
        written.delete(key);
        written.add(key);
        if (mode !== 'saving') return false;
        if (!pending.has(key)) pending.set(key, performance.now());
        unsaved.set(key, value);
        journal();
        flush();
        return saving;
      },
    },

    // Makes this tab the one that writes and fills the copy, before the game
    // starts. Never throws: a store that cannot be had leaves the copy empty.
    // Once only: a second call waits for the first.
    load() {
      return loaded || (loaded = load());
    },

    attach(module) {
      game = module;
    },
    // Another tab plays now: nothing more is written from here.
    stop,
    // Called when a write finds that another tab has taken the progress.
    onTaken(callback) {
      taken = callback;
    },
  };

  async function load() {
    const local = (() => {
      try {
        return localStorage();
      } catch {
        return null;  // site data blocked: reading localStorage throws
      }
    })();
    let timer;
    const late = new Promise((resolve) => { timer = setTimeout(resolve, loadTimeout, 'late'); });
    const left = local && readJournal(local);
    const work = opening.then(async (d) => [d, await claim(d, token, local ? legacyValues(local) : new Map(), left)]);
    try {
      const result = await Promise.race([work, late]);
      if (result === 'late') {
        work.then(([d]) => d.close(), () => {});
        throw new Error(`no answer in ${loadTimeout / 1000} s`);
      }
      [db] = result;
      for (const [key, text] of result[1]) memory.set(key, text);
      mode = 'saving';
      journalStore = local;
      // Put in, or another owner's since: either way it has done its work.
      if (left) journal();
      // Carried over and committed: the old copy goes, so it can never come back.
      // (Should removing fail, "carried" keeps it from being read again.)
      try {
        if (local) for (const key of legacyValues(local).keys()) local.removeItem(PREFIX + key);
      } catch {
        // kept, and never read
      }
    } catch (error) {
      mode = 'memory';
      saving = false;
      report('cannot open the saved progress', error);
    } finally {
      clearTimeout(timer);
    }
  }
}
