// Loaded into trivia-node with --import: while the file named by
// TRIVIA_TEST_DISK_FULL exists, every write to a file fails with ENOSPC, as
// on a full disk (standard output and error still work). The store's own
// code runs unchanged: it meets the error where a full disk would raise it.
import fs from 'node:fs';

const flag = process.env.TRIVIA_TEST_DISK_FULL;
const writeSync = fs.writeSync;
fs.writeSync = function (fd, ...rest) {
  if (fd > 2 && flag && fs.existsSync(flag)) {
    throw Object.assign(new Error('ENOSPC: no space left on device, write'), { code: 'ENOSPC', errno: -28, syscall: 'write' });
  }
  return writeSync.call(this, fd, ...rest);
};
