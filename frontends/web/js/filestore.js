// Saved progress for node: the keys in one file, DIR/progress.json, an object
// of texts ({"altin": "120", ...}) as the page keeps them, under the native
// store's rules:
// - Each write replaces the file whole (a temp file, then a rename), mode 0600.
// - What is not a store file of ours (not JSON, not an object of plain
//   values, larger than any the game writes, a link, a FIFO) is moved aside as
//   progress.json.damaged-<date>, never deleted and never followed, with a log
//   line, and the game starts afresh.
// - A single value that is not a 32-bit integer is the module's to refuse (it
//   reads 0 for that key alone); before a write replaces it, a copy of the
//   file as it is is kept aside.
// - A write the disk refuses (full, the folder read-only, the file made
//   read-only by its owner) leaves every value in memory; each later write
//   and close() try again, and close() names, value by value, what is lost.

import fs from 'node:fs';
import path from 'node:path';

import { readOwnFile } from './ownfile.js';

const MAX_ASIDE_COPIES = 100;
// Seven keys and their short texts make a file of some 150 bytes.
const MAX_FILE_BYTES = 64 * 1024;

function stamp(date) {
  const two = (n) => String(n).padStart(2, '0');
  return `${date.getFullYear()}${two(date.getMonth() + 1)}${two(date.getDate())}-` +
    `${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}`;
}

// Keeps something aside under the first free name progress.json.damaged-<date>[-n]:
// `keep(name)` makes it there, and throws EEXIST when the name is taken (an
// earlier copy is never replaced). Returns the name.
function keepAside(file, keep) {
  const base = `${file}.damaged-${stamp(new Date())}`;
  for (let n = 1; n <= MAX_ASIDE_COPIES; ++n) {
    const aside = n === 1 ? base : `${base}-${n}`;
    try {
      keep(aside);
      return aside;
    } catch (e) {
      if (e.code !== 'EEXIST') throw e;
    }
  }
  throw new Error(`every name up to ${base}-${MAX_ASIDE_COPIES} is taken`);
}

// `what` says what the file is: "damaged (not JSON)", "a symbolic link".
function moveAside(file, what, log) {
  try {
    // link() takes a link or a FIFO itself, never what it leads to.
    const aside = keepAside(file, (to) => fs.linkSync(file, to));
    fs.unlinkSync(file);
    log(`store: ${file} is ${what}; moved it aside to ${aside} and started a fresh store`);
    return true;
  } catch (e) {
    log(`store: ${file} is ${what} and cannot be moved aside: ${e.message}`);
    return false;
  }
}

// What is wrong with the file's text as a store, or '' when nothing is.
function damage(text) {
  let parsed;
  try {
    parsed = JSON.parse(text);
  } catch {
    return 'not JSON';
  }
  if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) return 'not an object of keys';
  if (Object.values(parsed).some((v) => v !== null && typeof v === 'object')) return 'a value nested in it';
  return '';
}

// The module reads a text as a value only in this form (web::parseStored);
// any other is a damaged value.
function isValue(text) {
  return /^-?[0-9]+$/.test(text) && BigInt(text) >= -(2n ** 31n) && BigInt(text) < 2n ** 31n;
}

// A rename would replace a file whatever its mode (and root may write any
// file), so a progress.json its owner made read-only is left as it is.
function readOnly(file) {
  try {
    return (fs.lstatSync(file).mode & 0o200) === 0;
  } catch {
    return false;
  }
}

export function openFileStore(dir, log) {
  const values = new Map();
  const unsaved = new Set();  // keys changed since the file last took a write
  let damagedOnDisk = new Set();  // keys whose text in the file is not a value
  let file = null;  // null: progress is kept in memory only
  let failing = false;
  if (dir) {
    try {
      fs.mkdirSync(dir, { recursive: true, mode: 0o700 });
      file = path.join(dir, 'progress.json');
      const found = readOwnFile(file, MAX_FILE_BYTES);
      const bad = found.text === undefined ? '' : damage(found.text);
      const why = found.what || (bad && `damaged (${bad})`);
      if (why) {
        if (!moveAside(file, why, log)) file = null;
      } else if (found.text !== undefined) {
        for (const [key, v] of Object.entries(JSON.parse(found.text))) {
          const text = typeof v === 'string' ? v : JSON.stringify(v);
          values.set(key, text);
          if (!isValue(text)) damagedOnDisk.add(key);
        }
      }
    } catch (e) {
      log(`store: cannot use ${file || dir}: ${e.message}`);
      file = null;
    }
  }
  if (!file) log('store: progress is kept in memory only for this run');

  // A value lost to damage is about to be replaced: the file as it is now,
  // damaged value and all, is kept aside first.
  const keepDamagedCopy = () => {
    if (![...unsaved].some((key) => damagedOnDisk.has(key))) return;
    const found = readOwnFile(file, MAX_FILE_BYTES);
    if (found.text !== undefined) {
      const aside = keepAside(file, (to) => fs.writeFileSync(to, found.text, { flag: 'wx', mode: 0o600 }));
      log(`store: kept a copy of ${file} as ${aside} before replacing its damaged value(s)`);
    }
    damagedOnDisk = new Set();
  };

  const save = () => {
    const temp = `${file}.tmp`;
    try {
      if (readOnly(file)) throw new Error('the file is read-only');
      keepDamagedCopy();
      fs.rmSync(temp, { force: true });
      const fd = fs.openSync(temp, 'wx', 0o600);
      try {
        fs.writeSync(fd, JSON.stringify(Object.fromEntries(values), null, 1) + '\n');
        fs.fsyncSync(fd);
      } finally {
        fs.closeSync(fd);
      }
      fs.renameSync(temp, file);
      unsaved.clear();
      if (failing) log(`store: saving to ${file} works again`);
      failing = false;
    } catch (e) {
      try {
        fs.rmSync(temp, { force: true });
      } catch {}  // the next write clears it, or says why it cannot
      // Kept in memory, so reads stay consistent for the rest of the run.
      if (!failing) log(`store: cannot save to ${file} (${e.message}); changes are kept in memory only until it works again`);
      failing = true;
    }
  };

  return {
    get: (key) => (values.has(key) ? values.get(key) : null),
    // False while the value is kept only in memory; the file takes every
    // value this run holds at the next write that succeeds.
    set(key, value) {
      values.set(key, value);
      unsaved.add(key);
      if (file) save();
      return file !== null && !failing;
    },
    // At quit: one more try, then what is still not on disk is named.
    close() {
      if (file && unsaved.size) save();
      if (!unsaved.size) return;
      const lost = [...unsaved].map((key) => `"${key}" = ${values.get(key)}`).join(', ');
      log(`store: these values of this run could not be saved${file ? ` to ${file}` : ''} and are lost: ${lost}`);
    },
  };
}
