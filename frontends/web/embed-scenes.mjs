// Writes web::builtInScenes(): each scene file's name (the prefix + its file
// name) and its text, as a raw string, for the module to load each at its
// first use. The files are checked first, whole, by the game's own loader
// (tools/scenecheck, the host build's), as the native game checks a folder
// of them at start: a broken one is named with its object and field, and
// nothing is written, so the build stops there.
//
//   node embed-scenes.mjs --check <scenecheck> <out.cpp> <name prefix> <scene.json>...
//
// The files are written pretty for their authors; the module carries each one
// without the spaces and line breaks between its tokens (a third of its bytes,
// and of the text a scene's first load parses). Only the layout goes: every token stays
// byte for byte (a file that passed the check is whole JSON, so its strings
// and tokens are where this finds them).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const [flag, checker, out, prefix, ...files] = process.argv.slice(2);
if (flag !== '--check' || !checker || !out || prefix === undefined || !files.length) {
  console.error('usage: node embed-scenes.mjs --check <scenecheck> <out.cpp> <name prefix> <scene.json>...');
  process.exit(2);
}
const nameOf = (file) => `${prefix}${path.basename(file)}`;

const check = spawnSync(checker, files.map((f) => `${nameOf(f)}=${f}`), { encoding: 'utf8' });
if (check.error || check.status !== 0) {
  process.stderr.write(check.error ? `embed-scenes: ${checker}: ${check.error.message}\n` : check.stderr);
  process.exit(1);
}

const isSpace = (b) => b === 0x20 || b === 0x09 || b === 0x0a || b === 0x0d;
const QUOTE = 0x22, BACKSLASH = 0x5c;

// The bytes without the whitespace outside strings.
function compact(bytes) {
  const kept = Buffer.alloc(bytes.length);
  let n = 0, inString = false;
  for (let i = 0; i < bytes.length; ++i) {
    const b = bytes[i];
    if (inString) {
      kept[n++] = b;
      if (b === BACKSLASH) kept[n++] = bytes[++i];
      else if (b === QUOTE) inString = false;
    } else if (!isSpace(b)) {
      kept[n++] = b;
      if (b === QUOTE) inString = true;
    }
  }
  return kept.subarray(0, n);
}

const entries = files.map((file) => {
  const bytes = fs.readFileSync(file);
  const text = compact(bytes).toString('latin1');
  if (text.includes(')scene"')) throw new Error(`${file} holds the text )scene" and cannot be built in as it is`);
  return `      {"${nameOf(file)}", R"scene(${text})scene"},\n`;
});

const source = `// Generated from the scene files at build time; edit those instead.
#include "frontends/web/BuiltInScenes.h"

namespace web {

std::vector<eng::SceneText> builtInScenes() {
  return {
${entries.join('')}  };
}

}  // namespace web
`;
// Written as bytes (latin1 maps each byte to itself), so UTF-8 passes unchanged.
const old = fs.existsSync(out) ? fs.readFileSync(out, 'latin1') : null;
if (old !== source) {
  fs.mkdirSync(path.dirname(out), { recursive: true });
  fs.writeFileSync(`${out}.tmp`, source, 'latin1');
  fs.renameSync(`${out}.tmp`, out);
}
