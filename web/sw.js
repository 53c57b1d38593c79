// Keeps every file of the game in the browser's cache, so that it starts and plays offline. The list
// and the version are filled in by tools/assemble.mjs. A version's cache is filled whole before that
// version takes over (a page never mixes the files of two builds), from what the page of the same
// version already put there (the game's large files, on a first visit) and from the network for the
// rest; then the caches of older versions go.
const VERSION = '__VERSION__';
const FILES = __FILES__;

async function fill() {
  const cache = await caches.open(VERSION);
  await Promise.all(FILES.map(async (name) => {
    if (await cache.match(name)) return;
    // Revalidated: what the browser already holds costs a 304, not the file again.
    const response = await fetch(name, { cache: 'no-cache' });
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    // The page must be the one this list belongs to, or a newer build is being put up meanwhile.
    if ((name === './' || name === 'index.html') && !(await response.clone().text()).includes(VERSION))
      throw new Error('index.html is of another build');
    await cache.put(name, response);
  })).catch(async (err) => {
    // A build that could not be kept whole leaves nothing behind.
    await caches.delete(VERSION);
    throw err;
  });
}

self.addEventListener('install', (event) => {
  event.waitUntil(fill().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== VERSION).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  // The page's query (?seed=, ?fresh=) does not change the file; scripts (?script=) come from the network.
  event.respondWith(caches.open(VERSION)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
