// Makes the browser site around the module: the page, its icons, the
// font, the sounds compressed, and a service worker that knows every file
// and names its cache by their content hash. The page's scripts ship as one
// minified script, page.js, and its two style sheets as one, written into
// index.html (esbuild). The script is a file of its own, asked for by the
// page's head: the browser compiles it while it arrives, off the main
// thread, and keeps its code cached (it would compile an inline script again
// at every start, on the main thread: 70 ms at CPU x4). Every file but the
// page and the worker is named by its content (names.mjs).
//
//   node tools/web/assemble.mjs --site DIR --module FILE --assets DIR --imagegen PATH
//                               [--page DIR] [--js DIR] [--fonts DIR]
//
// The site folder is made anew, holding only what the page uses; the
// module's build keeps its generated assets (--assets: images/*.png,
// sounds/*.wav) apart from it. The same inputs make the same bytes. Each
// missing input or failing tool stops with one line naming it.

import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { slimPng } from './png.mjs';
import { hashedName, sha256 } from './names.mjs';
import { startPicture } from './picture.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const defaults = {
  page: path.join(repo, 'frontends/web/page'),
  js: path.join(repo, 'frontends/web/js'),
  fonts: '/usr/share/fonts/truetype/dejavu',
};

function die(message) {
  console.error(`assemble: ${message}`);
  process.exit(1);
}

function options(argv) {
  const o = { ...defaults };
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '');
    if (!(key in { site: 1, module: 1, assets: 1, imagegen: 1, page: 1, js: 1, fonts: 1 }) || argv[i + 1] === undefined)
      die(`unknown or incomplete option ${argv[i]}`);
    o[key] = path.resolve(argv[i + 1]);
  }
  for (const key of ['site', 'module', 'assets', 'imagegen']) if (!o[key]) die(`--${key} is missing`);
  return o;
}

function need(file) {
  if (!fs.existsSync(file)) die(`${file} is missing`);
  return file;
}

function run(tool, args, input) {
  try {
    return execFileSync(tool, args, { input, stdio: [input === undefined ? 'ignore' : 'pipe', 'pipe', 'pipe'], maxBuffer: 1 << 26 });
  } catch (error) {
    die(`${tool} failed: ${error.stderr ? String(error.stderr).trim() : error.message}`);
  }
}

// The letters of the game's four languages (ASCII and Latin-1; Turkish's
// Ğğ İı Şş; French's Œœ Ÿ), punctuation, the euro, the back arrow, the
// survival run's ∞, the check mark and the advert's card suits. No hinting:
// it would double the font, and phones' screens smooth the glyphs anyway.
const GLYPHS = ['U+0020-007E', 'U+00A0-00FF', 'U+011E-011F', 'U+0130-0131', 'U+0152-0153', 'U+015E-015F', 'U+0178',
  'U+2010-2027', 'U+2030-203A', 'U+20AC', 'U+2190', 'U+221E', 'U+2660-2667', 'U+2713'].join(',');

// The page's ES modules (main.js imports the others) and the two it shares with node.
const PAGE_JS = ['main.js', 'early.js', 'loop.js', 'view.js', 'hooks.js', 'render.js', 'advert.js', 'input.js', 'sound.js',
  'storage.js', 'a11y.js', 'offline.js', 'tabs.js', 'panel.js', 'goodbye.js', 'address.js', 'files.js', 'turn.js', 'picture.js'];
const MODULE_JS = ['trivia.js', 'wasi.js'];

// The tags of index.html that the build replaces by what they load.
const STYLE_TAGS = '<link rel="stylesheet" href="style.css">\n<link rel="stylesheet" href="images/images.css">';
const SCRIPT_TAG = '<link rel="trivia-script" href="main.js">';
const EARLY_TAG = '<script src="early.js"></script>';
// The start's picture: a new player's first screen (picture.mjs) goes in it.
const PICTURE_TAG = '<div id="picture" hidden></div>';
const PAGE_SCRIPT = 'page.js';

// index.html with its style sheets written into it: one <style> (style.css,
// then images.css with its addresses made relative to the page and naming the
// WebP copies), and early.js's askEarly() as the page's first script, at the
// end of the body, minified (too small for a file of its own to pay); and
// page.js, the page's modules as one minified classic script, which the first
// script asks for (index.html names it). Its files.js holds `names`, the
// site's names of its files (plain -> by content). The stage holds `picture`
// (a new player's first screen) for the page to show before its module runs.
function inlinePage(o, site, names, picture) {
  const stage = fs.mkdtempSync(path.join(os.tmpdir(), 'trivia-page-'));
  try {
    for (const f of PAGE_JS) fs.copyFileSync(need(path.join(o.page, f)), path.join(stage, f));
    for (const f of MODULE_JS) fs.copyFileSync(need(path.join(o.js, f)), path.join(stage, f));
    fillLine(path.join(stage, 'files.js'), 'const FILES = {};', `const FILES = ${JSON.stringify(names)};`);
    fs.writeFileSync(path.join(stage, 'head.js'), "import { askEarly } from './early.js';\naskEarly();\n");
    const [script, early] = ['main.js', 'head.js'].map((entry) => String(run('esbuild', [path.join(stage, entry), '--bundle',
      '--minify', '--format=iife', '--target=es2020', '--legal-comments=none', '--log-level=error'])).trim());
    const imagesCss = path.join(site, 'images', 'images.css');
    const css = fs.readFileSync(need(path.join(o.page, 'style.css')), 'utf8') + '\n' +
      fs.readFileSync(need(imagesCss), 'utf8')
        .replace(/url\((?!['"]?(?:[a-z]+:|\/))(['"]?)([^)'"]+)\.png/g, (m, q, name) => {
          if (!names[`images/${name}.webp`]) die(`images.css names ${name}.png, which has no WebP copy`);
          return `url(${q}images/${name}.webp`;
        });
    const style = String(run('esbuild', ['--loader=css', '--minify', '--log-level=error'], css)).trim();
    // Neither may close its element early (esbuild writes "<\/script" in strings already).
    if (/<\/script|<!--/i.test(early) || /<\/style/i.test(style)) die('the first script or the style sheet holds a closing tag');
    let html = fs.readFileSync(need(path.join(o.page, 'index.html')), 'utf8');
    if (![STYLE_TAGS, SCRIPT_TAG, EARLY_TAG, PICTURE_TAG].every((tag) => html.includes(tag)))
      die('index.html: the style sheets, early.js, main.js or the picture are not where the build writes them');
    // The page's notes to its readers stay in the repo.
    html = html.replace(/<!--[\s\S]*?-->\n?/g, '');
    // Functions as replacements: "$" in the code is no pattern.
    html = html.replace(EARLY_TAG, () => `<script>${early}</script>`).replace(STYLE_TAGS, () => `<style>${style}</style>`)
      .replace(SCRIPT_TAG, () => `<link rel="trivia-script" href="${PAGE_SCRIPT}">`)
      .replace(PICTURE_TAG, () => `<div id="picture" data-scene="${picture.scene}" hidden>${picture.html}</div>`);
    fs.writeFileSync(path.join(site, PAGE_SCRIPT), `${script}\n`);
    fs.writeFileSync(path.join(site, 'index.html'), html);
    fs.rmSync(imagesCss);
  } finally {
    fs.rmSync(stage, { recursive: true, force: true });
  }
}

// Replaces the one line `line` of a source file by `by`.
function fillLine(file, line, by) {
  const text = fs.readFileSync(need(file), 'utf8');
  if (!text.includes(line)) die(`${file}: the line "${line}" is not where the build writes it`);
  fs.writeFileSync(file, text.replace(line, () => by));  // a function: "$" in `by` is no pattern
}

// The generated images that the page's style sheet masks with (imagegen's
// images.css; the rounded boxes are drawn without one), as lossless WebP, a
// third smaller than the PNGs the module's build draws (re-stored as gray +
// alpha first: png.mjs).
function images(o, site) {
  const from = need(path.join(o.assets, 'images'));
  const named = new Set([...fs.readFileSync(need(path.join(site, 'images', 'images.css')), 'utf8')
    .matchAll(/url\(['"]?([\w-]+\.png)/g)].map((m) => m[1]));
  const pngs = fs.readdirSync(from).filter((f) => named.has(f)).sort();
  if (!pngs.length) die(`${from} holds no image that images.css names`);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'trivia-images-'));
  try {
    for (const f of pngs) {
      const png = path.join(work, f);
      const bytes = fs.readFileSync(path.join(from, f));
      fs.writeFileSync(png, slimPng(bytes) || bytes);
      run('cwebp', ['-quiet', '-lossless', '-z', '9', '-exact', png, '-o', path.join(site, 'images', f.replace(/\.png$/, '.webp'))]);
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

function sounds(o, site) {
  const from = need(path.join(o.assets, 'sounds'));
  const waves = fs.readdirSync(from).filter((f) => f.endsWith('.wav')).sort();
  if (!waves.length) die(`${from} holds no .wav`);
  for (const f of waves) {
    const wav = path.join(from, f);
    // 32 kbit/s at a constant rate: the 32 s mono music loop stays near 128 KB.
    // opusenc draws the Ogg stream's serial number at random unless given
    // one: the sound's own hash gives it, so the same sound makes the same file.
    const serial = parseInt(sha256(fs.readFileSync(wav)).slice(0, 7), 16);
    run('opusenc', ['--quiet', '--serial', String(serial), '--bitrate', '32', '--hard-cbr', '--comp', '10', wav,
      path.join(site, 'sounds', f.replace(/\.wav$/, '.opus'))]);
  }
}

function fonts(o, site) {
  for (const face of ['DejaVuSans', 'DejaVuSans-Bold'])
    run('pyftsubset', [need(path.join(o.fonts, `${face}.ttf`)), `--unicodes=${GLYPHS}`, '--flavor=woff2',
      '--layout-features=kern,liga', '--no-hinting', `--output-file=${path.join(site, 'fonts', `${face}.woff2`)}`]);
  // The fonts' licence travels with them (a machine without /usr/share/doc says so instead).
  const licence = '/usr/share/doc/fonts-dejavu-core/copyright';
  if (fs.existsSync(licence)) fs.copyFileSync(licence, path.join(site, 'fonts', 'LICENSE.txt'));
  else console.warn(`assemble: ${licence} is missing; the fonts ship without their licence text`);
}

// What keeps its name: the page and its worker, whose addresses are the
// site's own, and the licence, which no page asks for.
const PLAIN = new Set(['index.html', 'sw.js', 'fonts/LICENSE.txt']);
// Files whose text may name other files, as markup does: an attribute
// (href="…", src="…"), a style sheet's url(…), a manifest's "src": "…".
const REFERRERS = /\.(html|css|js|webmanifest)$/;
const REFERENCE = /(\b(?:href|src)=["']|\burl\(["']?|"src":\s*")([^"')\s]+)/g;

// Every file of the folder, by its path from it, in a fixed order.
function filesOf(site) {
  const files = [];
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1)))
      if (e.isDirectory()) walk(path.join(dir, e.name));
      else files.push(path.relative(site, path.join(dir, e.name)).split(path.sep).join('/'));
  };
  walk(site);
  return files;
}

// Gives each file its name by content, adding it to `names` (plain -> hashed).
function nameByContent(site, files, names) {
  for (const f of files) {
    const named = hashedName(f, fs.readFileSync(path.join(site, f)));
    fs.renameSync(path.join(site, f), path.join(site, named));
    names[f] = named;
  }
}

// The files that name others get the names those were given, and then their
// own, each after the files it names: a manifest names its icons, the page
// names all of them.
function nameReferrers(site, names) {
  const namedIn = (text) => [...text.matchAll(REFERENCE)].map((m) => m[2]);
  const rewrite = (f) => {
    const file = path.join(site, f);
    const text = fs.readFileSync(file, 'utf8').replace(REFERENCE, (m, before, name) => {
      // A file of the site the build did not make (a name mistyped, a generator's file gone).
      if (!names[name] && /^[\w-]+(\/[\w-]+)*\.\w+$/.test(name)) die(`${f} names ${name}, which the site does not hold`);
      return before + (names[name] || name);
    });
    fs.writeFileSync(file, text);
  };
  let left = filesOf(site).filter((f) => REFERRERS.test(f));
  while (left.length) {
    const ready = left.filter((f) => !namedIn(fs.readFileSync(path.join(site, f), 'utf8')).some((n) => n !== f && left.includes(n)));
    if (!ready.length) die(`${left.join(', ')} name one another`);
    for (const f of ready) rewrite(f);
    nameByContent(site, ready.filter((f) => !PLAIN.has(f)), names);
    left = left.filter((f) => !ready.includes(f));
  }
}

// sw.js with the build's lines: its cache's name (the hash of every file it
// keeps and of its own code), the files and the SHA-256 of the two whose copies it checks: the
// page (the only one it may take from the HTTP cache under an old name) and
// the module (whose damage the page can tell: it fails to compile or start).
function writeWorker(o, site, names) {
  const kept = filesOf(site).filter((f) => f !== 'sw.js' && f !== 'fonts/LICENSE.txt');
  const source = need(path.join(o.page, 'sw.js'));
  const hash = createHash('sha256').update(fs.readFileSync(source));
  for (const f of kept) hash.update(f).update('\0').update(fs.readFileSync(path.join(site, f))).update('\0');
  const cache = `trivia-${hash.digest('hex').slice(0, 16)}`;
  const files = kept.filter((f) => f !== 'index.html');
  const sumOf = (f) => sha256(fs.readFileSync(path.join(site, f)));
  const sums = { './': sumOf('index.html'), [names['trivia.wasm']]: sumOf(names['trivia.wasm']) };
  const worker = path.join(site, 'sw.js');
  fs.copyFileSync(source, worker);
  fillLine(worker, "const CACHE = 'trivia-dev';", `const CACHE = '${cache}';`);
  fillLine(worker, 'const FILES = [];', `const FILES = ${JSON.stringify(files)};`);
  fillLine(worker, 'const SUMS = {};', `const SUMS = ${JSON.stringify(sums)};`);
  return { files: files.length + 1, cache };
}

async function build(o, site) {
  for (const dir of ['images', 'sounds', 'fonts', 'icons']) fs.mkdirSync(path.join(site, dir), { recursive: true });
  fs.copyFileSync(need(o.module), path.join(site, 'trivia.wasm'));
  run(need(o.imagegen), ['--web', site]);  // icons/ and images/images.css
  images(o, site);
  sounds(o, site);
  fonts(o, site);
  const names = {};
  nameByContent(site, filesOf(site).filter((f) => !PLAIN.has(f) && !REFERRERS.test(f)), names);
  fs.copyFileSync(need(path.join(o.page, 'manifest.webmanifest')), path.join(site, 'manifest.webmanifest'));
  let picture;
  try {
    picture = await startPicture({ module: o.module, page: o.page, js: o.js });
  } catch (error) {
    die(`the start's picture: ${error.message}`);
  }
  inlinePage(o, site, names, picture);
  nameReferrers(site, names);
  return writeWorker(o, site, names);
}

async function main() {
  const o = options(process.argv.slice(2));
  // Made beside the site and put in its place whole, so a failed build leaves the last one.
  const fresh = `${o.site}.new`;
  fs.rmSync(fresh, { recursive: true, force: true });
  const { files, cache } = await build(o, fresh);
  fs.rmSync(o.site, { recursive: true, force: true });
  fs.renameSync(fresh, o.site);
  console.log(`site: ${o.site} (${files} files cached as ${cache})`);
}

await main();
