// The page's side of the game, run before the wasm starts: the query as the desktop's flags, the
// progress folder loaded from IndexedDB, a scripted run's input fetched, and the window.pourball hook.
(function () {
  const query = new URLSearchParams(location.search);
  Module.arguments = Module.arguments || [];
  if (query.has('seed')) Module.arguments.push('--seed', query.get('seed'));
  if (query.has('level')) Module.arguments.push('--level', query.get('level'));
  // Only a page opened for tests or debugging keeps the trace for window.pourball.trace().
  if (query.get('trace') === '1') Module.arguments.push('--page-trace');
  Module.canvas = document.getElementById('canvas');
  Module.print = (text) => console.log(text);
  // The game's log lines are not page errors; failures still surface as exceptions.
  Module.printErr = (text) => console.warn(text);

  let noted = '';
  Module.pourballNote = (text) => {
    if (noted === text) return;
    noted = text;
    const note = document.getElementById('note');
    if (!note) return;
    note.textContent = text;
    note.hidden = false;
  };

  // IndexedDB is written asynchronously, and a page closed or reloaded right after a write can lose that
  // write's transaction. So every write is also copied at once, synchronously, into localStorage, and a
  // page that starts takes that copy over what IndexedDB holds. A copy that no longer fits is dropped.
  const MIRROR = 'pourball-progress';
  const mirror = () => {
    try {
      const files = {};
      for (const name of FS.readdir('/data')) {
        if (name === '.' || name === '..') continue;
        const bytes = FS.readFile('/data/' + name);
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        files[name] = btoa(text);
      }
      localStorage.setItem(MIRROR, JSON.stringify(files));
    } catch (err) {
      try { localStorage.removeItem(MIRROR); } catch (_) { /* no localStorage at all */ }
    }
  };
  const restoreMirror = () => {
    let files = null;
    try { files = JSON.parse(localStorage.getItem(MIRROR) || 'null'); } catch (_) { return; }
    if (!files) return;
    for (const name of FS.readdir('/data')) if (name !== '.' && name !== '..') FS.unlink('/data/' + name);
    for (const name of Object.keys(files)) {  // no destructuring here: the page's minifier mangles it
      const text = atob(files[name]);
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      FS.writeFile('/data/' + name, bytes);
    }
  };

  // Copies the progress folder into IndexedDB; a sync asked for while one runs follows it at once.
  let syncing = false, again = false;
  Module.pourballSync = () => {
    if (Module.pourballStorageProblem) return;
    mirror();
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) {
        console.warn('pourball: progress could not be saved: ' + err);
        Module.pourballNote('Progress could not be saved in this browser');
      }
      if (again) { again = false; Module.pourballSync(); }
    });
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir('/data');
    addRunDependency('pourball-progress');
    const loaded = (err) => {
      if (err) Module.pourballStorageProblem = String(err && err.message || err);
      removeRunDependency('pourball-progress');
    };
    // Without IndexedDB (some private modes) the folder stays in memory.
    if (typeof indexedDB === 'undefined' || !indexedDB) {
      loaded('this browser offers no IndexedDB');
    } else {
      try {
        FS.mount(IDBFS, {}, '/data');
        FS.syncfs(true, (err) => {
          if (!err && query.get('fresh') === '1') {
            for (const name of FS.readdir('/data')) if (name !== '.' && name !== '..') FS.unlink('/data/' + name);
            try { localStorage.removeItem(MIRROR); } catch (_) { /* no localStorage at all */ }
            FS.syncfs(false, loaded);
            return;
          }
          if (!err) {
            try { restoreMirror(); } catch (_) { /* IndexedDB's copy stands */ }
          }
          loaded(err);
        });
      } catch (err) {
        loaded(err);
      }
    }

    const script = query.get('script');
    if (script) {
      // Input scripts come from this site only: a link cannot make someone's game play itself from elsewhere.
      const url = new URL(script, location.href);
      if (url.origin !== location.origin) {
        Module.pourballNote('A script must come from this site: ' + script);
        return;
      }
      addRunDependency('pourball-script');
      fetch(url).then((r) => {
        if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
        return r.text();
      }).then((text) => {
        FS.writeFile('/script.jsonl', text);
        Module.arguments.push('--script', '/script.jsonl');
      }).catch((err) => {
        Module.pourballNote('cannot load the script ' + script + ': ' + err.message);
      }).finally(() => removeRunDependency('pourball-script'));
    }
  });

  const ask = (fn, ...args) => {
    if (!Module.calledRun) return null;
    return JSON.parse(UTF8ToString(fn(...args)));
  };
  window.pourball = {
    // The trace events from the `since`-th on (all without it); empty unless the page has ?trace=1.
    trace: (since) => ask(Module._pourball_trace, since || 0) || [],
    cellToPage: (i, j) => ask(Module._pourball_cell_to_page, i, j),
    objectToPage: (name) => {
      if (!Module.calledRun) return null;
      const text = allocateUTF8(String(name));
      try { return ask(Module._pourball_object_to_page, text); } finally { Module._free(text); }
    },
    // The board in play: {balls, traps, walls, tiles, gates, finish, coins, floor}, each a list of
    // {cell: [i, j], x, y} with the page point where that cell's ball or prop is drawn.
    board: () => ask(Module._pourball_board),
    state: () => ask(Module._pourball_state),
  };
})();
