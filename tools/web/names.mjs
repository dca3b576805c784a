// How the site names its files. Each file but the page, its worker and the
// fonts' licence carries its content's hash (trivia.wasm ships as
// trivia.<10 hex>.wasm): a host may let browsers keep such a file for good
// (serve.mjs marks it immutable), and the service worker's install then takes
// from the browser's HTTP cache what the page has just fetched, and a new
// build's file never meets an old copy under the same name.

import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

export const HASHED = /\.[0-9a-f]{10}(\.[^./]+)$/;

export const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// "sounds/music.opus" with these bytes -> "sounds/music.<hash>.opus".
export function hashedName(file, bytes) {
  const ext = path.posix.extname(file);
  return `${file.slice(0, file.length - ext.length)}.${sha256(bytes).slice(0, 10)}${ext}`;
}

// The name a built site gives the file the page knows as `plain` (for the
// tests and the benchmarks, which open the built site from outside).
export function siteFile(site, plain) {
  const dir = path.posix.dirname(plain);
  const ext = path.posix.extname(plain);
  const stem = path.posix.basename(plain, ext);
  const found = fs.readdirSync(path.join(site, dir)).filter((f) =>
    f.length === stem.length + 11 + ext.length && f.startsWith(`${stem}.`) && f.endsWith(ext) && HASHED.test(f));
  if (found.length !== 1) throw new Error(`${site} holds ${found.length} copies of ${plain}, not one`);
  return path.posix.join(dir, found[0]);
}
