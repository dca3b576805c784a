// Saved progress for node: the keys in one file, DIR/progress.json, an object
// of texts ({"altin": "120", ...}) as the page keeps them in localStorage.
// Each write replaces the file whole (a temp file, then a rename), mode 0600.
// A file that cannot be read as such an object is moved aside, never deleted,
// with a log line, and the game starts afresh; a single value that is not a
// 32-bit integer is the module's to refuse (it reads 0 for that key alone).

import fs from 'node:fs';
import path from 'node:path';

const MAX_ASIDE_COPIES = 100;

function stamp(date) {
  const two = (n) => String(n).padStart(2, '0');
  return `${date.getFullYear()}${two(date.getMonth() + 1)}${two(date.getDate())}-` +
    `${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}`;
}

function moveAside(file, reason, log) {
  const base = `${file}.damaged-${stamp(new Date())}`;
  for (let n = 1; n <= MAX_ASIDE_COPIES; ++n) {
    const aside = n === 1 ? base : `${base}-${n}`;
    try {
      fs.linkSync(file, aside);  // never over an earlier copy
    } catch (e) {
      if (e.code === 'EEXIST') continue;
      log(`store: ${file} is damaged (${reason}) and cannot be moved aside to ${aside}: ${e.message}`);
      return false;
    }
    fs.unlinkSync(file);
    log(`store: ${file} is damaged (${reason}); moved it aside to ${aside} and started a fresh store`);
    return true;
  }
  log(`store: ${file} is damaged (${reason}) and every aside name up to ${base}-${MAX_ASIDE_COPIES} is taken`);
  return false;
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
  return '';
}

// One copy of the game at a time on a folder, as natively: DIR/progress.json.lock
// holds the playing process's id while it runs (a lock left by a copy that was
// killed names a process that is gone, and is taken over). Returns '' when
// this copy may play, else why not.
export function lockFolder(dir) {
  const lock = path.join(dir, 'progress.json.lock');
  try {
    fs.mkdirSync(dir, { recursive: true, mode: 0o700 });
  } catch {
    return '';  // the store will say what it can do there
  }
  for (let attempt = 0; attempt < 2; ++attempt) {
    try {
      const fd = fs.openSync(lock, 'wx', 0o600);
      fs.writeSync(fd, `${process.pid}\n`);
      fs.closeSync(fd);
      process.on('exit', () => fs.rmSync(lock, { force: true }));
      return '';
    } catch (e) {
      if (e.code !== 'EEXIST') return '';
    }
    const pid = Number.parseInt(fs.readFileSync(lock, 'utf8'), 10);
    let alive = false;
    try {
      alive = Number.isInteger(pid) && pid > 0 && process.kill(pid, 0);
    } catch (e) {
      alive = e.code === 'EPERM';
    }
    if (alive) {
      return `another copy of the game (process ${pid}) is playing on the saved progress in ${dir}; ` +
        'close it first, or give this one another folder with --data-dir';
    }
    fs.rmSync(lock, { force: true });  // its copy is gone
  }
  return '';
}

export function openFileStore(dir, log) {
  const values = new Map();
  let file = null;  // null: progress is kept in memory only
  let failing = false;
  if (dir) {
    try {
      fs.mkdirSync(dir, { recursive: true, mode: 0o700 });
      file = path.join(dir, 'progress.json');
      const text = fs.readFileSync(file, 'utf8');
      const why = damage(text);
      if (!why) {
        for (const [k, v] of Object.entries(JSON.parse(text))) values.set(k, typeof v === 'string' ? v : JSON.stringify(v));
      } else if (!moveAside(file, why, log)) {
        file = null;
      }
    } catch (e) {
      if (e.code !== 'ENOENT') {
        log(`store: cannot use ${file || dir}: ${e.message}`);
        file = null;
      }
    }
  }
  if (!file) log('store: progress is kept in memory only for this run');

  const save = () => {
    const temp = `${file}.tmp`;
    try {
      fs.rmSync(temp, { force: true });
      const fd = fs.openSync(temp, 'wx', 0o600);
      try {
        fs.writeSync(fd, JSON.stringify(Object.fromEntries(values), null, 1) + '\n');
        fs.fsyncSync(fd);
      } finally {
        fs.closeSync(fd);
      }
      fs.renameSync(temp, file);
      if (failing) log(`store: saving to ${file} works again`);
      failing = false;
    } catch (e) {
      // Kept in memory, so reads stay consistent for the rest of the run.
      if (!failing) log(`store: cannot save to ${file} (${e.message}); changes are kept in memory only until it works again`);
      failing = true;
    }
  };

  return {
    get: (key) => (values.has(key) ? values.get(key) : null),
    // False while the value is kept only in memory.
    set(key, value) {
      values.set(key, value);
      if (file) save();
      return file !== null && !failing;
    },
  };
}
