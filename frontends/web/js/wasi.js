// The few WASI calls the game's module makes, for a browser page and for node
// alike. Nothing here touches a file: the module has no file system, and its
// saved progress goes through the "trivia" imports instead.
//
//   const wasi = makeWasi({ write(fd, text) {...} });
//   const { instance } = await WebAssembly.instantiate(bytes, {
//     wasi_snapshot_preview1: wasi.imports, trivia: { store_get, store_set } });
//   wasi.attach(instance);          // before calling _initialize()
//   instance.exports._initialize();
//
// `write(fd, text)` gets each complete line (with its "\n") the module writes
// to fd 1 or 2; the default sends fd 2 to console.error. A call to proc_exit
// (a fatal error inside the module) throws a WasiExit, which ends the export
// call that made it; the module must not be called again after it.

const ESUCCESS = 0;
const EBADF = 8;
const EINVAL = 28;
const ESPIPE = 70;
const FILETYPE_CHARACTER_DEVICE = 2;

export class WasiExit extends Error {
  constructor(code) {
    super(`the module ended with exit code ${code}`);
    this.code = code;
  }
}

function defaultWrite(fd, text) {
  const line = text.endsWith('\n') ? text.slice(0, -1) : text;
  if (fd === 2) console.error(line);
  else console.log(line);
}

function fillRandom(bytes) {
  // crypto.getRandomValues takes at most 65536 bytes a call.
  for (let i = 0; i < bytes.length; i += 65536) globalThis.crypto.getRandomValues(bytes.subarray(i, i + 65536));
}

export function makeWasi({ write = defaultWrite } = {}) {
  let memory = null;
  // By fd: a decoder (a character may span two writes) and the text of an
  // unfinished line.
  const decoders = { 1: new TextDecoder(), 2: new TextDecoder() };
  const partial = { 1: '', 2: '' };
  const view = () => new DataView(memory.buffer);
  const bytes = (ptr, len) => new Uint8Array(memory.buffer, ptr, len);

  const imports = {
    fd_write(fd, iovs, iovsLen, nwritten) {
      if (fd !== 1 && fd !== 2) return EBADF;
      const v = view();
      let total = 0;
      let text = '';
      for (let i = 0; i < iovsLen; ++i) {
        const ptr = v.getUint32(iovs + i * 8, true);
        const len = v.getUint32(iovs + i * 8 + 4, true);
        text += decoders[fd].decode(bytes(ptr, len), { stream: true });
        total += len;
      }
      text = partial[fd] + text;
      const cut = text.lastIndexOf('\n') + 1;
      partial[fd] = text.slice(cut);
      if (cut > 0) write(fd, text.slice(0, cut));
      v.setUint32(nwritten, total, true);
      return ESUCCESS;
    },
    fd_close() { return EBADF; },
    fd_seek() { return ESPIPE; },
    fd_fdstat_get(fd, stat) {
      if (fd > 2) return EBADF;
      const v = view();
      for (let i = 0; i < 24; i += 4) v.setUint32(stat + i, 0, true);
      v.setUint8(stat, FILETYPE_CHARACTER_DEVICE);
      return ESUCCESS;
    },
    clock_time_get(id, precision, out) {
      // 0 is the wall clock, 1 the monotonic one; both in nanoseconds.
      if (id !== 0 && id !== 1) return EINVAL;
      const ms = id === 0 ? Date.now() : performance.now();
      view().setBigUint64(out, BigInt(Math.round(ms * 1e6)), true);
      return ESUCCESS;
    },
    random_get(ptr, len) {
      fillRandom(bytes(ptr, len));
      return ESUCCESS;
    },
    environ_sizes_get(count, size) {
      const v = view();
      v.setUint32(count, 0, true);
      v.setUint32(size, 0, true);
      return ESUCCESS;
    },
    environ_get() { return ESUCCESS; },
    proc_exit(code) {
      throw new WasiExit(code);
    },
  };

  return {
    imports,
    attach(instance) { memory = instance.exports.memory; },
    // Whatever was written without a final "\n", e.g. before a proc_exit.
    flush() {
      for (const fd of [1, 2]) {
        if (partial[fd]) write(fd, partial[fd] + '\n');
        partial[fd] = '';
      }
    },
  };
}
