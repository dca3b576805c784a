// Registers the service worker (sw.js, written by the build with the list of
// the site's files and a cache named by their content hash). The worker
// answers from its cache first, so after one visit the game starts and plays
// with the network off; a new build's worker waits and takes over at the next
// start, never under a running game.

import { siteFile } from './files.js';

export function registerWorker() {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  navigator.serviceWorker.register('sw.js').catch((error) => console.warn(`offline: ${error.message}`));
}

// After the module failed to compile or start: asks the worker whether its
// cached copy was damaged, in which case it has fetched a whole one from the
// network (sw.js). True when the page should start again. A module that is
// whole, or no network, leaves it to the page's failure line; so a start
// that fails for another reason is never tried again and again.
export async function renewModule(error) {
  const moduleFailed = error instanceof WebAssembly.CompileError || error instanceof WebAssembly.LinkError ||
    error instanceof WebAssembly.RuntimeError;
  const worker = moduleFailed && 'serviceWorker' in navigator && navigator.serviceWorker.controller;
  if (!worker) return false;
  const answer = await new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = (event) => resolve(event.data);
    setTimeout(resolve, 10000, 'no answer');
    worker.postMessage({ renew: siteFile('trivia.wasm') }, [channel.port2]);
  });
  console.warn(`offline: the module failed to start (${error.message}); its cached copy: ${answer}`);
  return answer === 'renewed';
}
