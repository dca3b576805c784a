// Loads the game's module and wraps its exports (frontends/web/Exports.h) in
// plain JS calls: strings in and out, the store behind two functions. Used by
// the page and by node (build-web/trivia-node).
//
//   const game = await openTrivia(bytes, a fetch Response or a compiled WebAssembly.Module, { store: { get(key), set(key, value) } });
//   const { ok, message } = game.start({ seed: 7n, adsFill: true });
//   game.command('scene')  -> { code: 0 | 1 | 2, text: '3 Oyun\nok\n' }
//   game.changes()         -> the object described in Exports.h, or null when nothing is new
//   game.wake()            -> game seconds the page may sleep (0: not at all; Infinity: until input)
//   game.key('a')          -> true when the key is the game's (an answer key, 'Escape')
//   game.words('es')       -> the words the page says itself in that language ({ openElsewhere, turnUpright, ... })
//   game.advertPicture()   -> where the house advert's parts stand ({ parts, cards, corner, middle })
//
// store.get(key) returns the stored text or null; store.set(key, text) keeps
// it before returning, and returns false when it could not (the module then
// keeps the value in memory, says progress is not saved, and offers it again
// with the next write). Both see the bare keys ("altin", ...).

import { makeWasi, WasiExit } from './wasi.js';

export { WasiExit };

const encoder = new TextEncoder();
const decoder = new TextDecoder();

export async function openTrivia(bytes, { store, write } = {}) {
  const wasi = makeWasi(write ? { write } : {});
  let exports = null;
  const mem = () => new Uint8Array(exports.memory.buffer);
  const text = (ptr, len) => decoder.decode(mem().subarray(ptr, ptr + len));

  const trivia = {
    store_get(keyPtr, keyLen, outPtr, outCap) {
      const value = store ? store.get(text(keyPtr, keyLen)) : null;
      if (value === null || value === undefined) return -1;
      const encoded = encoder.encode(String(value));
      mem().set(encoded.subarray(0, Math.min(outCap, encoded.length)), outPtr);
      return encoded.length;
    },
    store_set(keyPtr, keyLen, valPtr, valLen) {
      // 0: kept; 1: refused.
      return store && store.set(text(keyPtr, keyLen), text(valPtr, valLen)) !== false ? 0 : 1;
    },
  };
  const imports = { wasi_snapshot_preview1: wasi.imports, trivia };
  // A response served as application/wasm compiles while it downloads; any
  // other (a server that names the type wrongly) is read whole first.
  let instance;
  if (bytes instanceof WebAssembly.Module) {
    instance = await WebAssembly.instantiate(bytes, imports);
  } else if (typeof Response !== 'undefined' && bytes instanceof Response) {
    const type = (bytes.headers.get('content-type') || '').split(';')[0].trim();
    ({ instance } = type === 'application/wasm' ? await WebAssembly.instantiateStreaming(bytes, imports)
      : await WebAssembly.instantiate(await bytes.arrayBuffer(), imports));
  } else {
    ({ instance } = await WebAssembly.instantiate(bytes, imports));
  }
  exports = instance.exports;
  wasi.attach(instance);
  exports._initialize();

  const out = () => text(exports.trivia_out_ptr(), exports.trivia_out_len());
  // Calls an export with one string argument in the module's memory.
  const withString = (fn, s) => {
    const encoded = encoder.encode(s);
    const ptr = exports.trivia_alloc(Math.max(1, encoded.length));
    mem().set(encoded, ptr);
    try {
      return fn(ptr, encoded.length);
    } finally {
      exports.trivia_free(ptr);
    }
  };

  return {
    exports,
    flush: () => wasi.flush(),
    log: (line) => withString(exports.trivia_log, line),
    start({ seed = null, adsFill = true } = {}) {
      const s = seed === null ? 0n : BigInt.asUintN(64, BigInt(seed));
      const code = exports.trivia_start(Number(s & 0xffffffffn), Number(s >> 32n), seed === null ? 0 : 1, adsFill ? 1 : 0);
      return { ok: code === 0, message: code === 0 ? '' : out() };
    },
    command(line) {
      const code = withString(exports.trivia_command, line);
      return { code, text: out() };
    },
    frames: (n) => exports.trivia_frames(n),
    tap: (x, y) => exports.trivia_tap(x, y) === 1,
    tapPath: (path) => withString(exports.trivia_tap_path, path) === 0,
    back: () => exports.trivia_back() === 1,
    // `name` is a KeyboardEvent's key: a character, or 'Escape'.
    key(name) {
      const code = name === 'Escape' ? 0x1b : [...name].length === 1 ? name.codePointAt(0) : 0;
      return code > 0 && exports.trivia_key(code) === 1;
    },
    pause: (paused) => exports.trivia_pause(paused ? 1 : 0),
    wake: () => exports.trivia_wake(),
    changes() {
      return exports.trivia_changes() > 0 ? JSON.parse(out()) : null;
    },
    // Where the house advert's parts stand (Exports.h), the same for every advert.
    advertPicture() {
      exports.trivia_advert_picture();
      return JSON.parse(out());
    },
    // `lang`: a language's tag, as the change list's "lang" ('tr', 'en', 'es', 'fr').
    words(lang) {
      withString(exports.trivia_words, String(lang || ''));
      return JSON.parse(out());
    },
  };
}
