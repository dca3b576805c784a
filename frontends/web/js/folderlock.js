// One copy of the game at a time on a folder, as natively. Two copies writing
// one progress.json would each keep their own gold and overwrite the other's.
//
// DIR/progress.json.lock names the copy that plays: its process id, its start
// time (Linux's /proc/<pid>/stat) and the system's boot id. It is made whole
// under another name and linked into place, so it appears at once or not at
// all, and two copies started together cannot both make it. A lock whose copy
// was killed is taken over: its process is gone, or the id now belongs to
// another process (a container's pid 1 after a restart), which the start time
// or the boot id tells apart. Node offers no flock, so on Linux the copy that
// plays also holds a listening socket in the abstract namespace, named by the
// folder's device and inode: the kernel lets it go however the process ends,
// and only its holder may judge and replace a lock, so two copies that find
// the same stale lock at once cannot both take it over. (Elsewhere that
// guard is missing, and two copies must start within the same millisecond
// over a stale lock to both play.)

import crypto from 'node:crypto';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';

import { readOwnFile } from './ownfile.js';

const MAX_LOCK_BYTES = 256;

function readProc(file) {
  try {
    return fs.readFileSync(file, 'utf8');
  } catch {
    return '';  // not Linux, or the process is gone
  }
}

// The process's start time in clock ticks since boot, or '' where the system does not say.
function startOf(pid) {
  const stat = readProc(`/proc/${pid}/stat`);
  // Its name, in parentheses, may hold spaces: the fields count from the last ')'.
  return stat ? stat.slice(stat.lastIndexOf(')') + 2).split(' ')[19] || '' : '';
}

const bootId = readProc('/proc/sys/kernel/random/boot_id').trim();

function recordOf(pid) {
  return `${pid} ${startOf(pid) || '-'} ${bootId || '-'}\n`;
}

// A lock's record, as recordOf() writes it (an older trivia-node wrote the pid alone).
function parseRecord(text) {
  const [pid, start = '-', boot = '-'] = text.trim().split(/\s+/);
  if (!/^[0-9]{1,9}$/.test(pid)) return null;
  return { pid: Number(pid), start: start === '-' ? '' : start, boot: boot === '-' ? '' : boot };
}

// Whether the copy that wrote the record may still be playing.
function playing({ pid, start, boot }) {
  if (pid <= 0 || pid === process.pid) return false;  // this process has not written it: the id came round again
  if (boot && bootId && boot !== bootId) return false;  // written before the system last started
  try {
    process.kill(pid, 0);
  } catch (e) {
    if (e.code !== 'EPERM') return false;  // EPERM: alive, another user's
  }
  const now = startOf(pid);
  return !(start && now && now !== start);
}

// Linux: 'taken' when this process now holds the folder's socket, 'held'
// when another does; elsewhere, or where no socket can be made, 'none'.
function claim(dir) {
  if (process.platform !== 'linux') return Promise.resolve('none');
  const { dev, ino } = fs.statSync(dir);
  const server = net.createServer();
  return new Promise((resolve) => {
    server.once('error', (e) => resolve(e.code === 'EADDRINUSE' ? 'held' : 'none'));
    server.listen({ path: `\0agent-trivia/progress/${dev}/${ino}` }, () => {
      server.unref();  // held, not served: it never keeps the game running
      resolve('taken');
    });
  });
}

// Takes the folder for this copy. Returns null when it may play, else
// { code, message }: 3 when another copy plays there, 4 when the lock cannot
// be taken (its place holds a folder, a link or a FIFO), as natively.
export async function lockFolder(dir) {
  const lock = path.join(dir, 'progress.json.lock');
  try {
    fs.mkdirSync(dir, { recursive: true, mode: 0o700 });
  } catch {
    return null;  // the store will say what it can do there
  }
  const heldElsewhere = (holder) => ({
    code: 3,
    message: `another copy of the game${holder ? ` (process ${holder.pid})` : ''} is playing on the saved progress ` +
      `in ${dir}; close it first, or give this one another folder with --data-dir`,
  });
  const mine = recordOf(process.pid);
  const temp = `${lock}.${process.pid}-${crypto.randomBytes(6).toString('hex')}`;
  try {
    const claimed = await claim(dir);
    try {
      fs.writeFileSync(temp, mine, { flag: 'wx', mode: 0o600 });
    } catch {
      return null;  // a read-only folder: no store can write there either
    }
    for (let attempt = 0; ; ++attempt) {
      if (claimed !== 'held') {
        try {
          fs.linkSync(temp, lock);
          process.on('exit', () => {
            try {
              if (readOwnFile(lock, MAX_LOCK_BYTES).text === mine) fs.rmSync(lock, { force: true });
            } catch {}  // left behind, it names a process that is gone: the next copy takes it over
          });
          return null;
        } catch (e) {
          if (e.code !== 'EEXIST') return null;
        }
      }
      const found = readOwnFile(lock, MAX_LOCK_BYTES);
      if (found.what) {
        return { code: 4, message: `${lock} is ${found.what}, not the game's lock; remove it to play on the saved progress in ${dir}` };
      }
      const holder = found.text === undefined ? null : parseRecord(found.text);
      if (claimed === 'held' || attempt === 2 || (holder && playing(holder))) return heldElsewhere(holder);
      if (found.text !== undefined) fs.rmSync(lock, { force: true });  // its copy is gone
    }
  } catch (e) {
    return { code: 4, message: `cannot take the lock ${lock}: ${e.message}` };
  } finally {
    try {
      fs.rmSync(temp, { force: true });
    } catch {}
  }
}
