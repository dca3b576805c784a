// Registers the service worker (sw.js, written by the build with the list of
// the site's files and a cache named by their content hash). The worker
// answers from its cache first, so after one visit the game starts and plays
// with the network off; a new build's worker waits and takes over at the next
// start, never under a running game.

export function registerWorker() {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  navigator.serviceWorker.register('sw.js').catch((error) => console.warn(`offline: ${error.message}`));
}
