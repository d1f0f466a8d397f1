// The page's service worker: it keeps one build of the page whole in one cache, so the game starts
// without a network, and a new build never mixes with the old one.
//  - install: every file of this build is fetched past the HTTP cache and checked against its
//    content hash; one missing or different file (a build half copied to the server) fails the
//    install, and the old build stays in use whole;
//  - the new build waits until the page lets it in (the page's notice) or until the next load of the
//    page's only tab; it then deletes every other build's cache;
//  - fetch: this build's files come from its cache; anything else goes to the network.
// The build writes this file with FILES (path → SHA-256 of its bytes) in front; VERSION is their hash.
/* global FILES, VERSION */
const CACHE = 'tessera-' + VERSION;
const PREFIX = 'tessera-';

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

function urlOf(file) { return new URL(file, self.registration.scope).href; }

async function fill() {
  await caches.delete(CACHE);  // what an earlier, failed install of this build left
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(Object.entries(FILES).map(async ([file, hash]) => {
      const res = await fetch(new Request(urlOf(file), { cache: 'no-store' }));
      if (!res.ok) throw new Error(`${file}: HTTP ${res.status}`);
      const body = await res.arrayBuffer();
      const got = hex(await crypto.subtle.digest('SHA-256', body));
      if (got !== hash) throw new Error(`${file} is not this build's (hash ${got.slice(0, 12)}, not ${hash.slice(0, 12)})`);
      // The body is decoded already: only its type goes with it, not the server's encoding.
      const type = res.headers.get('content-type') || 'application/octet-stream';
      await cache.put(urlOf(file), new Response(body, { headers: { 'content-type': type } }));
    }));
  } catch (e) {
    await caches.delete(CACHE);
    console.warn('tessera: the new build was not installed:', e.message);
    throw e;
  }
}

self.addEventListener('install', (e) => { e.waitUntil(fill()); });

self.addEventListener('activate', (e) => {
  e.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('message', (e) => {
  if (e.data === 'tessera-activate') self.skipWaiting();
});

// A navigation while a newer build waits and no other tab uses this one: the newer build takes
// over, and the browser loads the page again from it (an empty answer that refreshes at once).
async function handOver(request) {
  const waiting = self.registration.waiting;
  if (!waiting || request.mode !== 'navigate') return null;
  const tabs = await self.clients.matchAll({ type: 'window' });
  if (tabs.length > 1) return null;
  waiting.postMessage('tessera-activate');
  return new Response('', { headers: { Refresh: '0' } });
}

async function answer(request) {
  const moved = await handOver(request);
  if (moved) return moved;
  const cache = await caches.open(CACHE);
  const url = new URL(request.url);
  if (url.origin === self.location.origin) {
    // The page itself under any query (?trace, ?seconds=…) is index.html.
    const path = url.pathname === new URL(self.registration.scope).pathname ? urlOf('index.html') : url.origin + url.pathname;
    const hit = await cache.match(path);
    if (hit) return hit;
  }
  return fetch(request);
}

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  e.respondWith(answer(e.request));
});
