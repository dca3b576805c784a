// Writes web::builtInScenes(): each scene file's name (the prefix + its file
// name) and its text, as a raw string, for the module to check and load at
// start exactly as the native game reads a folder of them.
//
//   node embed-scenes.mjs <out.cpp> <name prefix> <scene.json>...
//
// The files are written pretty for their authors; the module carries each one
// without the spaces and line breaks between its tokens (a third of its bytes,
// and of the text parsed at start). Only the layout goes: every token stays
// byte for byte. A file the game's parser might refuse (not UTF-8, not JSON,
// a number no double holds, a lone surrogate escape) is built in as it is, so
// the module's message names the same line and column as the native game's.
import fs from 'node:fs';
import path from 'node:path';

const [out, prefix, ...files] = process.argv.slice(2);

const isSpace = (b) => b === 0x20 || b === 0x09 || b === 0x0a || b === 0x0d;
const QUOTE = 0x22, BACKSLASH = 0x5c;

function mightBeRefused(bytes) {
  let text;
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return true;
  }
  if (/\\u[dD][89a-fA-F][0-9a-fA-F]{2}/.test(text)) return true;
  let finite = true;
  try {
    JSON.parse(text, (key, value) => {
      if (typeof value === 'number' && !Number.isFinite(value)) finite = false;
      return value;
    });
  } catch {
    return true;
  }
  return !finite;
}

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
  const text = (mightBeRefused(bytes) ? bytes : compact(bytes)).toString('latin1');
  if (text.includes(')scene"')) throw new Error(`${file} holds the text )scene" and cannot be built in as it is`);
  return `      {"${prefix}${path.basename(file)}", R"scene(${text})scene"},\n`;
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
