// Keeps the page for play without a network: every file of this build is cached when the service
// worker installs, and answered from the cache first. The files the page has fetched already come
// from the browser's own cache once the server confirms they are current ('no-cache': a
// conditional request answered "not modified", no body), so a first visit downloads the page
// once; a file the browser does not hold, or holds in another version, is fetched whole. The cache is named after the build, so a new
// build installs beside the old one and removes it once it takes over; a half-cached build never
// serves (install fails as a whole and the old cache stays in charge).
'use strict';

const CACHE = 'boxburst-@BUILD@';
const FILES = @FILES@;
// The big icon is asked for only when the page is added to the home screen: kept when it is first
// asked for, not downloaded on every first visit.
const WHEN_ASKED = ['icons/icon-512.png'];
const askedLater = (url) => WHEN_ASKED.some((f) => new URL(f, self.location.href).href === url);

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(
        FILES.filter((f) => !WHEN_ASKED.includes(f)).map((f) => new Request(f, { cache: 'no-cache' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(
        names.filter((n) => n.startsWith('boxburst-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page itself may be asked for as the folder or with a query: both are its index.
  const lookup = request.mode === 'navigate' ? caches.match('./', { cacheName: CACHE }) :
                                               caches.match(request, { cacheName: CACHE, ignoreSearch: true });
  event.respondWith(lookup.then((hit) => hit || fetch(request).then((response) => {
    if (response.ok && askedLater(new URL(request.url).href.split('?')[0])) {
      const copy = response.clone();
      event.waitUntil(caches.open(CACHE).then((cache) => cache.put(request, copy)));
    }
    return response;
  })));
});
