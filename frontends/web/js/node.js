// The game's WebAssembly module under node: the options and the driver
// protocol of `build/trivia --driver`, saved progress in DIR/progress.json.
//
//   node node.js <trivia.wasm> --driver [--data-dir DIR] [--seed N] [--ads fill|none]
//
// Driver commands come one a line on standard input; their answers go to
// standard output, the diagnostic log to standard error, as natively.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { webcrypto } from 'node:crypto';
import readline from 'node:readline';

import { openTrivia, WasiExit } from './trivia.js';
import { openFileStore } from './filestore.js';
import { lockFolder } from './folderlock.js';

if (!globalThis.crypto) globalThis.crypto = webcrypto;  // node 18 has it only here

const usage =
  'usage: trivia-node --driver [--data-dir DIR] [--seed N] [--ads fill|none]\n' +
  '  --driver       headless: read driver commands from standard input\n' +
  '  --data-dir DIR keep saved progress in DIR/progress.json (default: the user\'s data folder)\n' +
  '  --seed N       seed the random draws, to replay a game\n' +
  '  --ads MODE     the simulated advert network fills every load (fill) or none\n';

function fail(message, code = 2) {
  process.stderr.write(`trivia: ${message}\n`);
  process.exit(code);
}

// The user's data folder by the rules build/trivia follows (only absolute
// paths count); its own file, progress.json, sits beside the native store.
function defaultDataDir() {
  const folder = 'trivia-games/agent-trivia';
  const { XDG_DATA_HOME: xdg, HOME: home } = process.env;
  if (xdg && xdg.startsWith('/')) return `${xdg}/${folder}`;
  if (home && home.startsWith('/')) return `${home}/.local/share/${folder}`;
  let fromPasswd = '';
  try {
    fromPasswd = os.userInfo().homedir;
  } catch {}
  if (fromPasswd.startsWith('/')) return `${fromPasswd}/.local/share/${folder}`;
  fail('no folder for saved progress (neither XDG_DATA_HOME nor HOME is set to an absolute path, and the user ' +
       'has no home folder); give one with --data-dir DIR');
}

function parseOptions(args) {
  const options = { driver: false, dataDir: '', seed: null, adsFill: true };
  for (let i = 0; i < args.length; ++i) {
    const a = args[i];
    const value = () => {
      if (i + 1 >= args.length) fail(`${a} needs a value\n${usage}`);
      return args[++i];
    };
    if (a === '--driver') options.driver = true;
    else if (a === '--data-dir') {
      options.dataDir = value();
      if (!options.dataDir) fail('--data-dir needs a folder');
    }
    else if (a === '--seed') {
      const s = value();
      // A whole number that fits 64 bits, as build/trivia reads it.
      if (!/^[0-9]+$/.test(s) || BigInt(s) >= 2n ** 64n) fail('--seed takes a whole number');
      options.seed = BigInt(s);
    } else if (a === '--ads') {
      const mode = value();
      if (mode !== 'fill' && mode !== 'none') fail('--ads takes fill or none');
      options.adsFill = mode === 'fill';
    } else if (a === '--help' || a === '-h') {
      process.stdout.write(usage);
      process.exit(0);
    } else if (a === '--text' || a === '--frames' || a === '--content') {
      fail(`${a} is not for the module: its scenes are built in and it plays only headless\n${usage}`);
    } else {
      fail(`unknown option ${a}\n${usage}`);
    }
  }
  return options;
}

async function main() {
  const [wasmFile, ...args] = process.argv.slice(2);
  const options = parseOptions(args);
  if (!options.driver) fail('this build has no front end to play in; try --driver', 1);

  const hostLog = [];  // the store's news, for the game's log once it runs
  let game = null;
  const log = (line) => (game ? game.log(line) : hostLog.push(line));
  const dataDir = path.resolve(options.dataDir || defaultDataDir());
  const refused = await lockFolder(dataDir);
  if (refused) fail(refused.message, refused.code);
  const store = openFileStore(dataDir, log);

  game = await openTrivia(fs.readFileSync(wasmFile), {
    store,
    write: (fd, text) => (fd === 1 ? process.stdout : process.stderr).write(text),
  });
  for (const line of hostLog) game.log(line);
  const started = game.start({ seed: options.seed, adsFill: options.adsFill });
  if (!started.ok) fail(started.message, 1);

  // A reader that went away (`| head`) ends the game quietly, as SIGPIPE ends build/trivia.
  process.stdout.on('error', (e) => process.exit(e.code === 'EPIPE' ? 141 : 1));
  const lines = readline.createInterface({ input: process.stdin, crlfDelay: Infinity, terminal: false });
  for await (const raw of lines) {
    const line = raw.endsWith('\r') ? raw.slice(0, -1) : raw;
    const { code, text } = game.command(line);
    process.stdout.write(text);
    if (code === 2) break;
  }
  lines.close();
  process.stdin.destroy();
  store.close();
}

main().catch((e) => {
  if (e instanceof WasiExit) fail(`the game stopped (exit code ${e.code})`, e.code || 1);
  // A trap: an assertion of the engine (abort) or a fault inside the module.
  fail(`the game stopped: ${e instanceof WebAssembly.RuntimeError ? e.message : e.stack || e}`, 134);
});
