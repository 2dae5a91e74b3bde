// Keeps this build of the game for offline play: everything is cached when the worker installs,
// served from the cache first, and the caches of older builds go once this one is active.
'use strict';
const CACHE = 'tunnelcrown-@BUILD@';
const FILES = ['./', 'index.html', 'tunnelcrown.js', 'tunnelcrown.wasm', 'tunnelcrown.data', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('tunnelcrown-') && name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  // The page's address carries options (?autoplay...): the cached page serves every one of them.
  event.respondWith(caches.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request)));
});
