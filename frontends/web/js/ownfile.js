// The small files trivia-node keeps in the data folder (progress.json, the
// lock) are read the way the native store opens its own: a link there is
// never followed, a FIFO is never waited on, and a file larger than any the
// game writes is not read whole.

import fs from 'node:fs';

const { O_RDONLY, O_NOFOLLOW, O_NONBLOCK } = fs.constants;

function kindOf(stat) {
  if (stat.isDirectory()) return 'a folder';
  if (stat.isFIFO()) return 'a FIFO';
  if (stat.isSocket()) return 'a socket';
  return 'a device';
}

// { text } for a regular file of at most maxBytes; { missing: true } when
// there is none; else { what } says what is there instead ("a symbolic
// link", "a FIFO", "a folder", "larger than 65536 bytes").
export function readOwnFile(file, maxBytes) {
  let fd;
  try {
    fd = fs.openSync(file, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  } catch (e) {
    if (e.code === 'ENOENT') return { missing: true };
    if (e.code === 'ELOOP' || e.code === 'EMLINK') return { what: 'a symbolic link' };  // EMLINK: the BSDs
    throw e;
  }
  try {
    const stat = fs.fstatSync(fd);
    if (!stat.isFile()) return { what: kindOf(stat) };
    const tooLarge = { what: `larger than ${maxBytes} bytes` };
    if (stat.size > maxBytes) return tooLarge;
    // The size may change while it is read: never more than one byte past the limit.
    const bytes = Buffer.alloc(maxBytes + 1);
    let length = 0;
    for (let got; length < bytes.length && (got = fs.readSync(fd, bytes, length, bytes.length - length, null)) > 0;) {
      length += got;
    }
    return length > maxBytes ? tooLarge : { text: bytes.toString('utf8', 0, length) };
  } finally {
    fs.closeSync(fd);
  }
}
