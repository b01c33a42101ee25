// The offline copy of one build: the page and everything it loads, kept in a cache named after
// the build's version (written by scripts/web-site). A new build's worker fills a cache of its
// own, then drops the older ones; until then the old copy serves.
'use strict';
const CACHE = 'carvemoor-__CARVEMOOR_VERSION__';
const FILES = __CARVEMOOR_FILES__;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE)
    .then(cache => cache.addAll(FILES.map(f => new Request(f, {cache: 'no-cache'}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith('carvemoor-') && k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The kept copy first (a level code or autoplay in the address does not make another page);
// what is not kept comes from the network.
self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const key = request.mode === 'navigate' ? 'index.html' : request;
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(key, {ignoreSearch: true}))
    .then(hit => hit || fetch(request)));
});
