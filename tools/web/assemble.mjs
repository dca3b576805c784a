// Completes the browser site around the module: the page, its icons, the
// font, the sounds compressed, and a service worker that knows every file
// and names its cache by their content hash. The page's scripts ship as one
// minified script, page.js, and its two style sheets as one, written into
// index.html (esbuild). The script is a file of its own, asked for by the
// page's head: the browser compiles it while it arrives, off the main
// thread, and keeps its code cached (it would compile an inline script again
// at every start, on the main thread: 70 ms at CPU x4).
//
//   node tools/web/assemble.mjs --site DIR --imagegen PATH [--page DIR] [--js DIR] [--fonts DIR]
//
// DIR is the site folder the module's build made: trivia.wasm, images/*.png
// and sounds/*.wav are in it already. The .wav files stay (the module's build
// owns them) but are neither cached nor loaded: the page plays the .opus ones.
// Each missing input or failing tool stops with one line naming it.

import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { slimPng } from './png.mjs';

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
    if (!(key in { site: 1, imagegen: 1, page: 1, js: 1, fonts: 1 }) || argv[i + 1] === undefined)
      die(`unknown or incomplete option ${argv[i]}`);
    o[key] = path.resolve(argv[i + 1]);
  }
  for (const key of ['site', 'imagegen']) if (!o[key]) die(`--${key} is missing`);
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
  'storage.js', 'a11y.js', 'offline.js', 'tabs.js', 'address.js'];
const MODULE_JS = ['trivia.js', 'wasi.js'];

// The tags of index.html that the build replaces by what they load.
const STYLE_TAGS = '<link rel="stylesheet" href="style.css">\n<link rel="stylesheet" href="images/images.css">';
const SCRIPT_TAG = '<script type="module" src="main.js"></script>';
const EARLY_TAG = '<script src="early.js"></script>';
const PAGE_SCRIPT = 'page.js';

// index.html with its style sheets written into it: one <style> (style.css,
// then images.css with its addresses made relative to the page and naming the
// WebP copies), and early.js's askEarly() as the head's first script, minified
// (a few hundred bytes: too few for a file of its own to pay); and page.js,
// the page's modules as one minified classic script, deferred: it runs once
// the page's elements are all there.
function inlinePage(o) {
  const stage = fs.mkdtempSync(path.join(os.tmpdir(), 'trivia-page-'));
  try {
    for (const f of PAGE_JS) fs.copyFileSync(need(path.join(o.page, f)), path.join(stage, f));
    for (const f of MODULE_JS) fs.copyFileSync(need(path.join(o.js, f)), path.join(stage, f));
    fs.writeFileSync(path.join(stage, 'head.js'), "import { askEarly } from './early.js';\naskEarly();\n");
    const [script, early] = ['main.js', 'head.js'].map((entry) => String(run('esbuild', [path.join(stage, entry), '--bundle',
      '--minify', '--format=iife', '--target=es2020', '--legal-comments=none', '--log-level=error'])).trim());
    const imagesCss = path.join(o.site, 'images', 'images.css');
    const css = fs.readFileSync(need(path.join(o.page, 'style.css')), 'utf8') + '\n' +
      fs.readFileSync(need(imagesCss), 'utf8')
        .replace(/url\((?!['"]?(?:[a-z]+:|\/))(['"]?)([^)'"]+)\.png/g, (m, q, name) => {
          need(path.join(o.site, 'images', `${name}.webp`));
          return `url(${q}images/${name}.webp`;
        });
    const style = String(run('esbuild', ['--loader=css', '--minify', '--log-level=error'], css)).trim();
    // Neither may close its element early (esbuild writes "<\/script" in strings already).
    if (/<\/script|<!--/i.test(early) || /<\/style/i.test(style)) die('the head\'s script or the style sheet holds a closing tag');
    let html = fs.readFileSync(need(path.join(o.page, 'index.html')), 'utf8');
    if (![STYLE_TAGS, SCRIPT_TAG, EARLY_TAG].every((tag) => html.includes(tag)))
      die('index.html: the style sheets, early.js or main.js are not where the build writes them');
    // The page's notes to its readers stay in the repo.
    html = html.replace(/<!--[\s\S]*?-->\n?/g, '');
    // Functions as replacements: "$" in the code is no pattern.
    html = html.replace(EARLY_TAG, () => `<script>${early}</script>`).replace(STYLE_TAGS, () => `<style>${style}</style>`)
      .replace(SCRIPT_TAG, () => `<script defer src="${PAGE_SCRIPT}"></script>`);
    fs.writeFileSync(path.join(o.site, PAGE_SCRIPT), `${script}\n`);
    fs.writeFileSync(path.join(o.site, 'index.html'), html);
    fs.rmSync(imagesCss);
  } finally {
    fs.rmSync(stage, { recursive: true, force: true });
  }
}

function main() {
  const o = options(process.argv.slice(2));
  need(path.join(o.site, 'trivia.wasm'));
  const images = need(path.join(o.site, 'images'));
  const pngs = fs.readdirSync(images).filter((f) => f.endsWith('.png'));
  if (!pngs.length) die(`${images} holds no image`);
  for (const f of pngs) {
    const png = path.join(images, f);
    const slim = slimPng(fs.readFileSync(png));
    if (slim) fs.writeFileSync(png, slim);
    // The page loads the lossless WebP copy, a third smaller; the PNGs stay
    // (the module's build owns them) but are neither cached nor loaded.
    run('cwebp', ['-quiet', '-lossless', '-z', '9', '-exact', png, '-o', png.replace(/\.png$/, '.webp')]);
  }
  for (const dir of ['sounds', 'fonts', 'icons']) fs.mkdirSync(path.join(o.site, dir), { recursive: true });

  fs.copyFileSync(need(path.join(o.page, 'manifest.webmanifest')), path.join(o.site, 'manifest.webmanifest'));
  // What earlier builds of the page shipped beside it, and no longer does.
  for (const f of ['style.css', ...PAGE_JS, ...MODULE_JS]) fs.rmSync(path.join(o.site, f), { force: true });
  run(need(o.imagegen), ['--web', o.site]);  // icons/ and images/images.css
  inlinePage(o);

  const sounds = path.join(o.site, 'sounds');
  const waves = fs.readdirSync(sounds).filter((f) => f.endsWith('.wav'));
  if (!waves.length) die(`${sounds} holds no .wav`);
  for (const f of waves) {
    const out = path.join(sounds, f.replace(/\.wav$/, '.opus'));
    // 32 kbit/s at a constant rate: the 32 s mono music loop stays near 128 KB.
    run('opusenc', ['--quiet', '--bitrate', '32', '--hard-cbr', '--comp', '10', path.join(sounds, f), out]);
  }

  for (const face of ['DejaVuSans', 'DejaVuSans-Bold'])
    run('pyftsubset', [need(path.join(o.fonts, `${face}.ttf`)), `--unicodes=${GLYPHS}`, '--flavor=woff2',
      '--layout-features=kern,liga', '--no-hinting', `--output-file=${path.join(o.site, 'fonts', `${face}.woff2`)}`]);
  // The fonts' licence travels with them (a machine without /usr/share/doc says so instead).
  const licence = '/usr/share/doc/fonts-dejavu-core/copyright';
  if (fs.existsSync(licence)) fs.copyFileSync(licence, path.join(o.site, 'fonts', 'LICENSE.txt'));
  else console.warn(`assemble: ${licence} is missing; the fonts ship without their licence text`);

  // Every file but the worker itself, hashed in a fixed order.
  const files = [];
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else files.push(path.relative(o.site, p).split(path.sep).join('/'));
    }
  };
  walk(o.site);
  const cached = files.filter((f) => !f.endsWith('.wav') && !/^images\/.*\.png$/.test(f) && f !== 'sw.js' && f !== 'fonts/LICENSE.txt');
  const hash = createHash('sha256');
  for (const f of cached) hash.update(f).update('\0').update(fs.readFileSync(path.join(o.site, f))).update('\0');
  const version = hash.digest('hex').slice(0, 16);

  let worker = fs.readFileSync(need(path.join(o.page, 'sw.js')), 'utf8');
  const cacheLine = "const CACHE = 'trivia-dev';";
  const filesLine = 'const FILES = [];';
  const sumsLine = 'const SUMS = {};';
  if (!worker.includes(cacheLine) || !worker.includes(filesLine) || !worker.includes(sumsLine))
    die('sw.js: the CACHE, FILES or SUMS line is not where the build writes it');
  // The module is the file whose damage the page can tell (it fails to compile or start).
  const sums = { 'trivia.wasm': createHash('sha256').update(fs.readFileSync(path.join(o.site, 'trivia.wasm'))).digest('hex') };
  const precache = ['./', ...cached.filter((f) => f !== 'index.html')];
  worker = worker.replace(cacheLine, `const CACHE = 'trivia-${version}';`)
    .replace(filesLine, () => `const FILES = ${JSON.stringify(precache)};`)
    .replace(sumsLine, () => `const SUMS = ${JSON.stringify(sums)};`);
  fs.writeFileSync(path.join(o.site, 'sw.js'), worker);
  console.log(`site: ${o.site} (${precache.length} files cached as trivia-${version})`);
}

main();
