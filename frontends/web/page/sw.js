// The service worker: keeps every file of the site in one cache named by the
// build's content hash, and answers from it first. The build writes the three
// lines below (the hash, the file list and two files' SHA-256); a new build is
// thus a new cache, installed beside the old one while the old game plays, and
// taking over at the next start (no skipWaiting: a running game is never
// swapped under the player). The old caches go when the new worker activates.
// A first visit's page, which no worker served, is taken over at once.
//
// The install fetches nothing the page has just fetched: every file but the
// page is named by its content and kept by the browser's HTTP cache for good,
// so the cache answers for those the page asked for. The page's own address
// does not change from build to build: the browser's copy of it is taken
// only when it is this build's (its SHA-256), else it is fetched anew.
//
// A cached module that fails to start (its bytes damaged on the disk) would
// fail the same way at every start until the next build: the page then asks
// for it to be renewed, and the worker checks its copy against the build's
// SHA-256 of it and, when they differ, fetches a whole one (the player never
// has to clear the site's data, which would take the progress with it).

const CACHE = 'trivia-dev';
const FILES = [];
const SUMS = {};

const hex = (bytes) => [...new Uint8Array(bytes)].map((b) => b.toString(16).padStart(2, '0')).join('');
const whole = async (response, file) =>
  !!response && hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer())) === SUMS[file];

async function thisBuildsPage() {
  for (const cache of ['force-cache', 'reload']) {
    const page = await fetch(new Request('./', { cache }));
    if (page.ok && (await whole(page, './'))) return page;
  }
  // The server holds another build's page (one being put in place): the
  // browser tries the install again later.
  throw new Error("the site's page is not this worker's build");
}

// The site's files, at their exact addresses, are answered from this build's
// cache by the browser itself where it can (static routes): no worker has to
// start and run for them, which is most of a repeat start's wait on a slow
// phone. An address with a query, another address of the page, or a browser
// without routes still comes to the handler below.
const routed = (file) => {
  const u = new URL(file, self.registration.scope);
  return { urlPattern: new URLPattern({ protocol: u.protocol.slice(0, -1), hostname: u.hostname, port: u.port, pathname: u.pathname, search: '' }) };
};

// An install that fails leaves no half-filled cache behind (the cache's name
// is this worker's alone: the build's hash covers the worker's own code).
self.addEventListener('install', (event) => {
  if (event.addRoutes) {
    event.waitUntil(event.addRoutes({ condition: { or: ['./', ...FILES].map(routed) }, source: { cacheName: CACHE } })
      .catch((error) => console.warn(`the worker's routes: ${error.message}`)));
  }
  event.waitUntil(caches.open(CACHE).then(async (cache) => {
    const [, page] = await Promise.all([cache.addAll(FILES), thisBuildsPage()]);
    await cache.put('./', page);
  }).catch(async (error) => {
    await caches.delete(CACHE);
    throw error;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys().then((keys) => Promise.all(keys.filter((k) => k.startsWith('trivia-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()),
  );
});

// The cache is opened once for the worker's life, not once a request.
let opening = null;
const opened = () => opening || (opening = caches.open(CACHE).catch((error) => {
  opening = null;
  throw error;
}));

// A file of the site is looked up by its exact address first: the cache finds
// that by its key, where a lookup that ignores the query reads every entry.
// Only a miss tries the address without its query and, for the page itself
// under any address of the site's folder, the page; what the cache lacks
// comes from the network.
async function cached(request) {
  const cache = await opened();
  const hit = await cache.match(request);
  if (hit) return hit;
  const url = new URL(request.url);
  if (url.search) {
    url.search = '';
    const bare = await cache.match(url.href);
    if (bare) return bare;
  }
  if (request.mode === 'navigate') {
    const page = await cache.match('./');
    if (page) return page;
  }
  return fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(cached(request));
});

// The answer the page gets: "renewed" (start again), "whole" (the copy is
// the build's: the failure is not the cache's), or why it could not be.
async function renew(file) {
  if (!SUMS[file]) return 'not a checked file';
  const cache = await opened();
  if (await whole(await cache.match(file), file)) return 'whole';
  let fresh;
  try {
    fresh = await fetch(new Request(file, { cache: 'reload' }));
  } catch {
    return 'damaged, and the network cannot be reached';
  }
  if (!fresh.ok || !(await whole(fresh, file))) return `damaged, and the network's copy is not this build's (${fresh.status})`;
  await cache.put(file, fresh);
  return 'renewed';
}

self.addEventListener('message', (event) => {
  const file = event.data && event.data.renew;
  const port = event.ports && event.ports[0];
  if (typeof file !== 'string' || !port) return;
  event.waitUntil(renew(file).catch((error) => `not renewed: ${error.message}`).then((answer) => port.postMessage(answer)));
});
