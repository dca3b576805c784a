// The bytes of the site: a first visit (the page, then its service worker's
// install) moves each file once over the network, and the same sources build
// the same site, byte for byte, so a returning player fetches only what
// changed.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, shown, until, SITE } from './harness.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const host = process.env.TRIVIA_HOST_TOOLS || path.join(repo, 'build-web/host/tools');
const webBuild = path.dirname(SITE);

// Every file of a folder, by its path from it.
const filesOf = (dir) => fs.readdirSync(dir, { recursive: true, withFileTypes: true })
  .filter((e) => e.isFile()).map((e) => path.relative(dir, path.join(e.parentPath ?? e.path, e.name))).sort();

// Records every request of the page and of the workers it brings (its
// service worker) through the DevTools protocol, from before each starts:
// requestId -> { target, url, cached, bytes, done }. A response counts as
// cached when the HTTP cache, the memory cache or the service worker
// answered it; `bytes` is what crossed the network for it. (The worker's own
// script is fetched by the browser outside every target: the server's count
// below covers it.)
async function recordRequests(page) {
  const cdp = await page.context().newCDPSession(page);
  const requests = new Map();
  const entry = (target, id) => {
    const key = `${target}:${id}`;
    if (!requests.has(key)) requests.set(key, { target, url: null, cached: false, bytes: 0, done: false });
    return requests.get(key);
  };
  const on = (target, method, p) => {
    if (method === 'Network.requestWillBeSent') entry(target, p.requestId).url = p.request.url;
    else if (method === 'Network.requestServedFromCache') entry(target, p.requestId).cached = true;
    else if (method === 'Network.responseReceived') {
      const r = p.response;
      const e = entry(target, p.requestId);
      e.url ??= r.url;
      e.status = r.status;
      e.cached ||= !!(r.fromDiskCache || r.fromServiceWorker || r.fromPrefetchCache || r.fromEarlyHints);
    } else if (method === 'Network.loadingFinished' || method === 'Network.loadingFailed') {
      const e = entry(target, p.requestId);
      e.bytes = p.encodedDataLength ?? 0;
      e.done = true;
    }
  };
  for (const m of ['requestWillBeSent', 'requestServedFromCache', 'responseReceived', 'loadingFinished', 'loadingFailed'])
    cdp.on(`Network.${m}`, (p) => on('page', `Network.${m}`, p));
  // The service worker's own session, held at its start until it records too.
  const targets = new Map();
  let id = 0;
  const sendTo = (sessionId, method) =>
    cdp.send('Target.sendMessageToTarget', { sessionId, message: JSON.stringify({ id: ++id, method, params: {} }) });
  cdp.on('Target.attachedToTarget', async ({ sessionId, targetInfo }) => {
    targets.set(sessionId, `${targetInfo.type}:${targetInfo.targetId}`);
    await sendTo(sessionId, 'Network.enable');
    await sendTo(sessionId, 'Runtime.runIfWaitingForDebugger');
  });
  cdp.on('Target.receivedMessageFromTarget', ({ sessionId, message }) => {
    const m = JSON.parse(message);
    if (m.method) on(targets.get(sessionId), m.method, m.params);
  });
  await cdp.send('Network.enable');
  await cdp.send('Target.setAutoAttach', { autoAttach: true, waitForDebuggerOnStart: true, flatten: false });
  return { requests, workers: () => [...targets.values()] };
}

test('a first visit, the service worker\'s install with it, moves each file of the site over the network once', async (t) => {
  const browser = await launch();
  const files = filesOf(SITE).filter((f) => f !== 'fonts/LICENSE.txt')
    .map((f) => `200 /${f === 'index.html' ? '' : f.split(path.sep).join('/')}`);
  try {
    // The server's own count: each address asked for, and its answer.
    const served = [];
    browser.server.on('request', (req, res) => res.on('finish', () => served.push(`${res.statusCode} ${req.url}`)));
    const page = await browser.context.newPage();
    const { requests, workers } = await recordRequests(page);
    await page.goto(browser.url);
    await shown(page);
    // The visit ends once the worker controls the page (its install done) and
    // the sounds the page fetches after its first picture are in.
    await page.waitForFunction(() => !!navigator.serviceWorker.controller && !!window.trivia &&
      ['sounds/click.wav', 'sounds/music.wav'].every((c) => window.trivia.sound.state().fetched.includes(c)), null, { timeout: 30000 });
    // Then until the server has answered as often as the site has files (if
    // it never does, the comparison below names what is missing) and the
    // browser has seen each request it made to its end.
    await until(() => served.length >= files.length, 15000).catch(() => {});
    await until(() => [...requests.values()].every((r) => r.done), 15000);
    assert.ok(workers().some((w) => w.startsWith('service_worker:')), 'the service worker\'s requests were recorded');

    const network = [...requests.values()].filter((r) => !r.cached && r.url && !r.url.startsWith('data:'));
    const byUrl = new Map();
    for (const r of network) byUrl.set(r.url, [...(byUrl.get(r.url) || []), r.bytes]);
    const total = network.reduce((n, r) => n + r.bytes, 0);
    const needed = [...byUrl.values()].reduce((n, b) => n + Math.max(...b), 0);
    const fromCache = [...requests.values()].filter((r) => r.cached && r.target.startsWith('service_worker:')).length;
    t.diagnostic(`${total} bytes over the network, ${needed} distinct (${(total / needed).toFixed(3)}x); ` +
      `${fromCache} of the worker's requests answered by a cache`);
    assert.ok(total <= 1.1 * needed, `${total} bytes moved for ${needed} distinct`);
    const twice = [...byUrl].filter(([, b]) => b.length > 1).map(([u, b]) => `${u} (${b.join(' + ')})`);
    assert.deepEqual(twice, [], 'no address is fetched over the network twice');

    // The server answered each file of the site once, and nothing else: no
    // second fetch (not even one answered "not modified"), no file the page
    // asks for and the site lacks (a favicon), no file the site holds for
    // nothing (the fonts' licence travels with them, and is not asked for).
    assert.deepEqual([...served].sort(), files.sort());

    // Each of those files is one the page uses: it asked for it, or its
    // links, its style sheet or its manifest name it (the worker keeps what
    // the site holds, so its fetches alone would prove nothing).
    const used = new Set([...requests.values()].filter((r) => r.target === 'page').map((r) => r.url));
    const named = await page.evaluate(async () => {
      const links = [...document.querySelectorAll('link[href]')].map((l) => l.href);
      const css = [...document.styleSheets].flatMap((s) => [...s.cssRules]).map((r) => r.cssText).join('\n');
      const urls = [...css.matchAll(/url\("?([^")]+)"?\)/g)].map((m) => new URL(m[1], location.href).href);
      const manifest = document.querySelector('link[rel="manifest"]').href;
      const icons = (await (await fetch(manifest)).json()).icons.map((i) => new URL(i.src, manifest).href);
      return [...links, ...urls, ...icons, new URL('sw.js', location.href).href];
    });
    for (const u of named) used.add(u);
    const unused = files.map((f) => f.slice(4)).filter((f) => !used.has(new URL(f, browser.url).href));
    assert.deepEqual(unused, [], 'files of the site that the page never uses');
  } finally {
    await browser.close();
  }
});

// The steps of `make web` after the compiler's (the generators, then
// tools/web/assemble.mjs) run twice into two folders.
test('the same sources build the same site, byte for byte', () => {
  const module = path.join(webBuild, 'trivia.wasm');
  for (const f of [module, `${host}/imagegen/imagegen`, `${host}/soundgen/soundgen`])
    assert.ok(fs.existsSync(f), `${f} is missing: run make web`);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'trivia-same-'));
  try {
    const sites = ['one', 'two'].map((build) => {
      const assets = path.join(work, build, 'assets');
      execFileSync(`${host}/imagegen/imagegen`, [path.join(assets, 'images')]);
      execFileSync(`${host}/soundgen/soundgen`, [path.join(assets, 'sounds')]);
      const site = path.join(work, build, 'site');
      execFileSync('node', [path.join(repo, 'tools/web/assemble.mjs'), '--site', site, '--module', module,
        '--assets', assets, '--imagegen', `${host}/imagegen/imagegen`], { stdio: ['ignore', 'ignore', 'pipe'] });
      return site;
    });
    const [one, two] = sites.map(filesOf);
    assert.deepEqual(one, two, 'the same files');
    assert.ok(one.some((f) => f.endsWith('.opus')) && one.some((f) => f.endsWith('.webp')) && one.includes('index.html'));
    const differ = one.filter((f) => !fs.readFileSync(path.join(sites[0], f)).equals(fs.readFileSync(path.join(sites[1], f))));
    assert.deepEqual(differ, [], 'files whose bytes differ');
    // What make web built is what these steps build.
    assert.deepEqual(filesOf(SITE), one, `${SITE} is the site these sources build`);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});
