// The service worker: keeps every file of the site in one cache named by the
// build's content hash, and answers from it first. The build writes the two
// lines below (the hash and the file list); a new build is thus a new cache,
// installed beside the old one while the old game plays, and taking over at
// the next start (no skipWaiting: a running game is never swapped under the
// player). The old caches go when the new worker activates.

const CACHE = 'trivia-dev';
const FILES = [];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys().then((keys) => Promise.all(keys.filter((k) => k.startsWith('trivia-') && k !== CACHE).map((k) => caches.delete(k)))),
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
