// Runs inside pelmora.js before main: the saves folder /data lives in memory and is mirrored
// to IndexedDB, read back before the game starts.
//
// Every committed write sends the files that changed in one IndexedDB transaction, issued at
// once (IndexedDB runs them in order), so a write made while the page hides or closes starts
// before the page goes, whatever is still under way. Beside the files the store keeps a write
// counter: each transaction checks that the counter is still the one this tab last saw and
// aborts itself when another tab has written since, so a tab never writes over a newer save.
//
// A browser aborts the transactions of a page it unloads, so the last write before the page
// goes (`store.final`) is also kept in localStorage, which is written at once: the next start
// takes it when IndexedDB lacks that write, and stores it there.
//
// When the store cannot be read at start, the game plays without saving (a fresh game written
// over stored saves would lose them) and the store is asked again now and then.
(function () {
  var DB_NAME = '/data', DB_VERSION = 21, FILES = 'FILE_DATA', COUNTER_KEY = 'pelmora:writes';
  var FIRST_TRIES = 4, RETRY_MS = 5000;
  var JOURNAL_KEY = 'pelmora-last-write', JOURNAL_MAX_BYTES = 256 * 1024;

  var store = {
    state: 'loading',  // 'loading', 'ready', 'off' (unreadable), 'stale' (another tab wrote), 'closed'
    writes: 0,         // the counter the next transaction expects to find
    issued: 0, done: 0, failed: 0,  // transactions, for the page and its tests
    onIssue: null,
    db: null,
    sent: {},          // path -> the file node as the last transaction issued carries it
    stored: {},        // path -> the file node as the last completed transaction stored it
    final: false,      // the page is hiding or closing: this write may be the last
    owned: false,      // this tab holds the game's lock: no other tab can write
  };
  Module.pelmoraStore = store;

  function openDb(answer) {
    var answered = false, request;
    var callback = function (error, db) {  // once: a blocked open may still succeed later
      if (answered) {
        if (db) db.close();
        return;
      }
      answered = true;
      answer(error, db);
    };
    try {
      request = indexedDB.open(DB_NAME, DB_VERSION);
    } catch (e) {
      callback(e);
      return;
    }
    request.onupgradeneeded = function () {
      var db = request.result, files;
      files = db.objectStoreNames.contains(FILES) ? request.transaction.objectStore(FILES) : db.createObjectStore(FILES);
      if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', {unique: false});
    };
    request.onsuccess = function () { callback(null, request.result); };
    request.onerror = function (e) {
      e.preventDefault();
      callback(request.error || new Error('IndexedDB refused to open'));
    };
    request.onblocked = function () { callback(new Error('IndexedDB is blocked by another page')); };
  }

  // Every stored file and the counter, in one read.
  function readAll(db, callback) {
    var files = {}, writes = 0, transaction;
    try {
      transaction = db.transaction([FILES], 'readonly');
    } catch (e) {
      callback(e);
      return;
    }
    var objects = transaction.objectStore(FILES);
    objects.get(COUNTER_KEY).onsuccess = function (e) {
      if (e.target.result) writes = e.target.result.writes | 0;
    };
    objects.index('timestamp').openCursor().onsuccess = function (e) {
      var cursor = e.target.result;
      if (!cursor) return;
      files[cursor.primaryKey] = cursor.value;
      cursor.continue();
    };
    transaction.oncomplete = function () { callback(null, files, writes); };
    transaction.onerror = function (e) {
      e.preventDefault();
      callback(transaction.error || new Error('reading IndexedDB failed'));
    };
  }

  function placeFiles(files) {
    Object.keys(files).sort().forEach(function (path) {
      var entry = files[path];
      if (FS.isDir(entry.mode)) {
        FS.mkdirTree(path, entry.mode);
      } else if (FS.isFile(entry.mode)) {
        FS.writeFile(path, entry.contents, {canOwn: true});
        FS.chmod(path, entry.mode);
        FS.utime(path, entry.timestamp, entry.timestamp);
      }
    });
    localFiles().forEach(function (f) { store.sent[f.path] = store.stored[f.path] = {node: f.node, mtime: f.node.timestamp}; });
  }

  function localFiles() {
    return FS.readdir(DB_NAME).filter(function (n) { return n !== '.' && n !== '..'; }).map(function (name) {
      var path = DB_NAME + '/' + name;
      return {path: path, node: FS.lookupPath(path).node};
    }).filter(function (f) { return FS.isFile(f.node.mode); });
  }

  function toBase64(view) {
    var bytes = new Uint8Array(view.buffer, view.byteOffset, view.byteLength), text = '';  // MEMFS may hold an Int8Array

    for (var i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return btoa(text);
  }

  function fromBase64(text) {
    var raw = atob(text), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  // The files a last write carries, with the counter it sets; nothing if they are too big.
  function keepLastWrite(files, removed, writes) {
    var entry = {writes: writes, files: {}, removed: removed}, bytes = 0;
    for (var i = 0; i < files.length; i++) {
      var contents = MEMFS.getFileDataAsTypedArray(files[i].node);
      bytes += contents.byteLength;
      if (bytes > JOURNAL_MAX_BYTES) return;
      entry.files[files[i].path] = {mode: files[i].node.mode, mtime: files[i].node.timestamp, contents: toBase64(contents)};
    }
    try {
      localStorage.setItem(JOURNAL_KEY, JSON.stringify(entry));
    } catch (e) {
      // No localStorage (or full): the IndexedDB write alone.
    }
  }

  function lastWrite() {
    try {
      return JSON.parse(localStorage.getItem(JOURNAL_KEY) || 'null');
    } catch (e) {
      return null;
    }
  }

  function forgetLastWrite(upTo) {
    var entry = lastWrite();
    if (entry && entry.writes <= upTo) localStorage.removeItem(JOURNAL_KEY);
  }

  // A last write that IndexedDB lacks goes over what it holds; the first sync stores it.
  function replayLastWrite(writes) {
    var entry = lastWrite();
    if (!entry) return false;
    if (entry.writes <= writes) {
      localStorage.removeItem(JOURNAL_KEY);
      return false;
    }
    Object.keys(entry.files).forEach(function (path) {
      var f = entry.files[path];
      FS.writeFile(path, fromBase64(f.contents));
      FS.chmod(path, f.mode);
      FS.utime(path, f.mtime, f.mtime);
    });
    (entry.removed || []).forEach(function (path) {
      try { FS.unlink(path); } catch (e) { /* already gone */ }
    });
    console.log('pelmora: the last save before the page closed is taken from localStorage');
    return true;
  }

  function startSaving(db, writes) {
    store.db = db;
    store.writes = writes;
    store.state = 'ready';
    store.owned = !!Module.pelmoraLocked;
    db.onversionchange = function () { db.close(); };
  }

  // Reads the store, trying a few times; the game waits for it (a run dependency).
  function load(triesLeft) {
    openDb(function (error, db) {
      if (!error) {
        readAll(db, function (readError, files, writes) {
          if (readError) return retry(readError, triesLeft);
          var replayed;
          try {
            placeFiles(files);
            replayed = replayLastWrite(writes);
          } catch (e) {
            return retry(e, triesLeft);
          }
          startSaving(db, writes);
          if (replayed) Module.pelmoraSync();
          removeRunDependency('pelmora-saves');
        });
        return;
      }
      retry(error, triesLeft);
    });
  }

  function retry(error, triesLeft) {
    if (triesLeft > 1) {
      setTimeout(function () { load(triesLeft - 1); }, 300 * (FIRST_TRIES - triesLeft + 1));
      return;
    }
    store.state = 'off';
    console.warn('pelmora: saves are off: the saved games in IndexedDB cannot be read (' + error +
                 '); playing without saving until they can');
    removeRunDependency('pelmora-saves');
    setTimeout(askAgain, RETRY_MS);
  }

  // The store came back after a start without it: an empty store takes the game as it is; one
  // that holds saves is never written over by the game started without them.
  function askAgain() {
    if (store.state !== 'off') return;
    openDb(function (error, db) {
      if (error) return setTimeout(askAgain, RETRY_MS);
      readAll(db, function (readError, files, writes) {
        if (readError) return setTimeout(askAgain, RETRY_MS);
        if (Object.keys(files).length > 0) {
          console.warn('pelmora: the saved games can be read again; reload the page to play on from them');
          if (Module.onSavesBack) Module.onSavesBack();
          return;
        }
        console.log('pelmora: saves are on again');
        startSaving(db, writes);
        Module.pelmoraSync();
      });
    });
  }

  function changes(against) {
    var changed = [], removed = [], present = {};
    localFiles().forEach(function (f) {
      present[f.path] = true;
      var last = against[f.path];
      if (!last || last.node !== f.node || last.mtime !== f.node.timestamp) changed.push(f);
    });
    Object.keys(against).forEach(function (path) { if (!present[path]) removed.push(path); });
    return {changed: changed, removed: removed};
  }

  // The changed files and the counter in one transaction, issued now. What changed is counted
  // from what earlier transactions carry; the last write before the page goes (`store.final`,
  // set by the page) counts from what is known to be stored, so it carries everything a write
  // still under way might lose, and commits at once where this tab holds the game's lock.
  Module.pelmoraSync = function () {
    if (store.state !== 'ready') return;
    var final = store.final, diff = changes(final ? store.stored : store.sent);
    if (!diff.changed.length && !diff.removed.length) return;
    var transaction;
    try {
      transaction = store.db.transaction([FILES], 'readwrite');
    } catch (e) {
      console.warn('pelmora: cannot store the saves in IndexedDB: ' + e);
      store.failed++;
      return;
    }
    var objects = transaction.objectStore(FILES), expected = store.writes, refused = false;
    var owned = final && store.owned && typeof transaction.commit === 'function';
    if (!owned) {
      // Another tab wrote since: the whole transaction is undone before it commits.
      objects.get(COUNTER_KEY).onsuccess = function (e) {
        var found = e.target.result ? e.target.result.writes | 0 : 0;
        if (found === expected) return;
        refused = true;
        transaction.abort();
      };
    }
    var carried = {};
    diff.changed.forEach(function (f) {
      var contents = MEMFS.getFileDataAsTypedArray(f.node);
      objects.put({timestamp: new Date(f.node.timestamp), mode: f.node.mode, contents: contents}, f.path);
      carried[f.path] = store.sent[f.path] = {node: f.node, mtime: f.node.timestamp};
    });
    diff.removed.forEach(function (path) {
      objects.delete(path);
      delete store.sent[path];
      carried[path] = null;
    });
    objects.put({writes: expected + 1}, COUNTER_KEY);
    if (final) keepLastWrite(diff.changed, diff.removed, expected + 1);
    store.writes = expected + 1;
    store.issued++;
    transaction.oncomplete = function () {
      store.done++;
      forgetLastWrite(expected + 1);
      Object.keys(carried).forEach(function (path) {
        if (carried[path]) store.stored[path] = carried[path];
        else delete store.stored[path];
      });
    };
    transaction.onabort = function (e) {
      e.preventDefault();
      store.failed++;
      store.sent = Object.assign({}, store.stored);  // what did not arrive goes again
      if (refused) becomeStale();
      else console.warn('pelmora: cannot store the saves in IndexedDB: ' + transaction.error);
    };
    if (owned) transaction.commit();
    if (store.onIssue) store.onIssue();
  };

  function becomeStale() {
    if (store.state === 'stale') return;
    store.state = 'stale';
    console.warn('pelmora: the game was saved in another tab since this one loaded; this tab stops saving');
    if (Module.onSaveRefused) Module.onSaveRefused();
  }

  // True when every transaction issued has ended.
  Module.pelmoraSyncIdle = function () { return store.done + store.failed >= store.issued; };

  // Saves no more (the game is handed to another tab); `then` runs once the last write ended.
  Module.pelmoraStoreClose = function (then) {
    var wait = function () {
      if (!Module.pelmoraSyncIdle()) return setTimeout(wait, 20);
      store.state = 'closed';
      then();
    };
    wait();
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DB_NAME);
    addRunDependency('pelmora-saves');
    load(FIRST_TRIES);
  });
})();
