// The page's side of the game, run before the wasm starts: the query as the desktop's flags, the
// progress folder loaded from IndexedDB, a scripted run's input fetched, and the window.pourball hook.
(function () {
  const query = new URLSearchParams(location.search);
  Module.arguments = Module.arguments || [];
  if (query.has('seed')) Module.arguments.push('--seed', query.get('seed'));
  if (query.has('level')) Module.arguments.push('--level', query.get('level'));
  // A pack's puzzle by name ("easy/07"), or the puzzle of a day: today's (in UTC) when no date is given.
  const puzzle = query.get('puzzle');
  if (puzzle !== null) {
    if (/^[a-z]+\/[0-9]{2}$/.test(puzzle)) Module.arguments.push('--puzzle', '/content/Puzzles/' + puzzle + '.json');
    else Module.pourballNote('No such puzzle: ' + puzzle + ' (a pack and a number, as in easy/07)');
  }
  if (query.has('daily')) Module.arguments.push('--daily', query.get('daily') || new Date().toISOString().slice(0, 10));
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

  // IndexedDB is written asynchronously, and a page closed or a browser killed right after a write can
  // lose that write's transaction; localStorage is written at once but may reach the disk later still.
  // So every save is kept twice, each copy with a generation number that only grows (the file
  // /data/generation in IndexedDB, a field of the localStorage copy), and a page that starts takes the
  // newest copy that is sound: the right shape, and a main file that begins with SQLite's header. A copy
  // of the wrong shape is left alone, and said so in the log. The other copy stays as it is until the
  // chosen one is written back, at the first save.
  const MIRROR = 'pourball-progress';
  const GENERATION = '/data/generation';
  const STORE_FILE = /^progress\.db(-wal|-shm|-journal)?$/;
  const HEADER = 'SQLite format 3\0';
  let generation = 0;  // of the copy in /data
  let saved = 0;       // the newest generation IndexedDB has confirmed
  const toText = (bytes) => {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return text;
  };
  const storeFiles = () => FS.readdir('/data').filter((name) => STORE_FILE.test(name));
  const mirror = () => {
    try {
      const files = {};
      for (const name of storeFiles()) files[name] = btoa(toText(FS.readFile('/data/' + name)));
      localStorage.setItem(MIRROR, JSON.stringify({ generation, files }));
    } catch (err) {
      try { localStorage.removeItem(MIRROR); } catch (_) { /* no localStorage at all */ }
    }
  };
  // The localStorage copy as {generation, files: name -> text of bytes}, or null with `why` said.
  const readMirror = () => {
    let text = null;
    try { text = localStorage.getItem(MIRROR); } catch (_) { return null; }
    if (text === null) return null;
    const refuse = (why) => {
      console.warn('pourball: the saved copy in localStorage is ignored: ' + why);
      return null;
    };
    let copy;
    try { copy = JSON.parse(text); } catch (_) { return refuse('it is not JSON'); }
    if (!copy || typeof copy !== 'object' || Array.isArray(copy)) return refuse('it is not an object');
    if (!Number.isSafeInteger(copy.generation) || copy.generation < 1) return refuse('it has no generation number');
    const files = copy.files;
    if (!files || typeof files !== 'object' || Array.isArray(files)) return refuse('it has no files');
    const decoded = {};
    for (const name of Object.keys(files)) {
      if (!STORE_FILE.test(name)) return refuse('it holds a file "' + name + '"');
      if (typeof files[name] !== 'string') return refuse(name + ' is not text');
      try { decoded[name] = atob(files[name]); } catch (_) { return refuse(name + ' is not base64'); }
    }
    if (!('progress.db' in decoded) || !decoded['progress.db'].startsWith(HEADER))
      return refuse('its progress.db is not an SQLite file');
    return { generation: copy.generation, files: decoded };
  };
  // The generation of the copy IndexedDB gave /data: 0 when it has none or its main file is not sound.
  const loadedGeneration = () => {
    const names = FS.readdir('/data');
    if (!names.includes('progress.db')) return 0;
    const head = FS.readFile('/data/progress.db').subarray(0, HEADER.length);
    if (toText(head) !== HEADER) return 0;
    if (!names.includes('generation')) return 0;
    const n = Number(FS.readFile(GENERATION, { encoding: 'utf8' }));
    return Number.isSafeInteger(n) && n > 0 ? n : 0;
  };
  const chooseCopy = () => {
    generation = loadedGeneration();
    saved = generation;
    const copy = readMirror();
    if (!copy || copy.generation <= generation) return;
    for (const name of storeFiles()) FS.unlink('/data/' + name);
    for (const name of Object.keys(copy.files)) {  // no destructuring here: the page's minifier mangles it
      const text = copy.files[name];
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      FS.writeFile('/data/' + name, bytes);
    }
    generation = copy.generation;
  };

  // Saves the progress folder as a new generation: at once into localStorage, then into IndexedDB. A save
  // asked for while one runs follows it, with the folder as it is then.
  let syncing = false, again = false;
  const save = () => {
    syncing = true;
    const saving = generation;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) {
        console.warn('pourball: progress could not be saved: ' + err);
        Module.pourballNote('Progress could not be saved in this browser');
      } else {
        saved = Math.max(saved, saving);
      }
      if (again) { again = false; save(); }
    });
  };
  Module.pourballSync = () => {
    if (Module.pourballStorageProblem) return;
    generation += 1;
    FS.writeFile(GENERATION, String(generation));
    mirror();
    if (syncing) again = true;
    else save();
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
            try { chooseCopy(); } catch (e) { console.warn('pourball: the saved copies could not be compared: ' + e); }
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

  // A puzzle won: its share line goes to the page's share call where there is one, else to the clipboard.
  Module.pourballShare = (line) => {
    window.pourball.shared = line;
    if (navigator.share) navigator.share({ text: line }).catch(() => {});
    else if (navigator.clipboard) navigator.clipboard.writeText(line).catch(() => {});
  };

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
    // The UI elements in view: [{name, x, y, w, h, layer, text}] in page pixels; layer counts the dims
    // under one, text is what it says.
    uiRects: () => ask(Module._pourball_ui_rects) || [],
    // The board in play: {balls, traps, walls, tiles, gates, finish, coins, floor}, each a list of
    // {cell: [i, j], x, y} with the page point where that cell's ball or prop is drawn.
    board: () => ask(Module._pourball_board),
    state: () => ask(Module._pourball_state),
    // The digest of the file of a generated puzzle, made here in the page: the same as every build's.
    puzzleDigest: (seed, difficulty) => {
      if (!Module.calledRun) return null;
      const text = allocateUTF8(String(difficulty));
      try { return ask(Module._pourball_puzzle_digest, Number(seed), text); } finally { Module._free(text); }
    },
    // The share line of the last puzzle won on this page.
    shared: null,
    // The generation of the progress in the page, and the newest one IndexedDB has confirmed saved.
    storage: () => ({ generation, saved }),
  };
})();
