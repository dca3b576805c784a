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

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(
    opened().then(async (cache) => {
      // The page itself under any address of the site's folder (with or
      // without a query), the other files by their path.
      const hit = (await cache.match(request, { ignoreSearch: true })) ||
        (request.mode === 'navigate' ? await cache.match('./') : undefined);
      return hit || fetch(request);
    }),
  );
});
