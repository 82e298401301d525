// The page's offline copy: every file of one build, cached together under the build's version,
// so a visit without a network plays the build last seen whole. A new build brings a new
// version of this file; the browser installs it beside the old one, and once it has every file
// it takes over and the old version's cache is deleted.
var VERSION = '@PELMORA_VERSION@';
var CACHE = 'pelmora-' + VERSION;
var FILES = [@PELMORA_FILES@];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // All files of this build, or none; each checked with the server, so a file the page has
    // just downloaded comes from the HTTP cache (a 304) and a stale one is never taken.
    return cache.addAll(FILES.map(function (f) { return new Request(f, {cache: 'no-cache'}); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('pelmora-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// The build's own files from its cache; anything else (and a cache miss) from the network.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  var scope = new URL(self.registration.scope);
  var name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (FILES.indexOf(name) < 0) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(name).then(function (hit) { return hit || fetch(request); });
  }));
});
