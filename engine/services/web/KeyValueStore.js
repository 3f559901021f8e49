// The key-value store's browser side (linked with --pre-js; engine/services/web/KeyValueStore.cpp
// calls it through EM_JS). The game's stores are small maps of 32-bit integers kept here in
// memory, so every read is synchronous; each write goes to IndexedDB at once.
//
// - Start-up: before main() runs (a run dependency), every saved record is read into memory, so
//   the first frame already sees the saved level.
// - Writes: one readwrite transaction per write, committed at once with strict durability (the
//   browser flushes it to disk before it reports success). IndexedDB runs transactions on one
//   store in order, also across page loads, so a reload right after a write reads the new value;
//   a transaction cut short by closing the page leaves the previous value whole.
// - A write that fails (storage full) stays pending and goes out again with the next write, and
//   the value stays in memory for this session; storage that is refused altogether (some private
//   modes) leaves the game running in memory. Either way Module.onStorageProblem(message) is told
//   once, so the page can say that progress is not being saved.
// - Several tabs of the game: each write is told to the others (a BroadcastChannel), so a tab
//   reads what another one saved, as two desktop processes on one file do.
// - Under node (tests, the command-line build) there is no IndexedDB: each store is a JSON file at
//   its own path instead, written to a temporary file and renamed over the old one.
//
// Keys arrive as bytes and are kept as strings of one character per byte, so any key, even one
// that is not UTF-8 or holds a zero byte, is its own key. Records are keyed [store path, key].
var ChargeLotStore = (function () {
  'use strict';
  var DATABASE = 'chargelot';
  var RECORDS = 'prefs';
  var database = null;       // the open IDBDatabase; null without IndexedDB or when refused
  var loaded = new Map();    // store path -> Map(key -> value), as read at start-up
  var stores = new Map();    // handle -> { path, values, persistent, pending }
  var problem = '';          // why progress is not being saved, '' while it is
  var writes = 0;            // numbers the changes, so a commit clears only what it wrote
  var channel = null;        // to the game's other tabs
  // A browser that neither opens nor refuses the database: the game starts without it.
  var LOAD_PATIENCE_MS = 5000;
  var isNode = typeof process === 'object' && typeof require === 'function' &&
               typeof indexedDB === 'undefined';

  function report(message) {
    if (problem) return;
    problem = message;
    if (typeof Module !== 'undefined' && typeof Module['onStorageProblem'] === 'function') {
      try { Module['onStorageProblem'](message); } catch (e) {}
    }
  }

  function describe(error) {
    if (!error) return 'unknown error';
    if (error.name === 'QuotaExceededError') return 'the browser\'s storage is full';
    return (error.name || 'Error') + (error.message ? ': ' + error.message : '');
  }

  // Reads every record into `loaded`, then calls done() (also when storage is refused).
  function load(done) {
    if (isNode || typeof indexedDB === 'undefined') { done(); return; }
    var finished = false;
    function finish() {
      if (finished) return;
      finished = true;
      clearTimeout(patience);
      if (database && typeof BroadcastChannel === 'function') {
        channel = new BroadcastChannel('chargelot-store');
        channel.onmessage = function (event) { heard(event.data); };
      }
      done();
    }
    var patience = setTimeout(function () {
      if (finished) return;
      report('saved data could not be read in time');
      // Never write over data that was not read: this session stays in memory.
      if (database) { database.close(); database = null; }
      loaded.clear();
      finish();
    }, LOAD_PATIENCE_MS);
    var request;
    try {
      request = indexedDB.open(DATABASE, 1);
    } catch (e) {
      report('saving is not allowed in this browser (' + describe(e) + ')');
      finish();
      return;
    }
    request.onupgradeneeded = function () { request.result.createObjectStore(RECORDS); };
    request.onerror = function () {
      report('saving is not allowed in this browser (' + describe(request.error) + ')');
      finish();
    };
    request.onblocked = function () {
      report('another tab holds an older version of the saved data; close it and reload');
    };
    request.onsuccess = function () {
      if (finished) { request.result.close(); return; }  // too late: this session runs without it
      database = request.result;
      // Another tab upgrading the database asks this one to let go.
      database.onversionchange = function () {
        database.close();
        database = null;
        report('a newer version of the game in another tab took over the saved data; reload this one');
      };
      var read;
      try {
        read = database.transaction(RECORDS, 'readonly').objectStore(RECORDS).openCursor();
      } catch (e) {
        report('saved data could not be read (' + describe(e) + ')');
        database = null;
        finish();
        return;
      }
      read.onsuccess = function () {
        if (finished && !database) return;
        var cursor = read.result;
        if (!cursor) { finish(); return; }
        var key = cursor.key;
        if (Array.isArray(key) && key.length === 2 && typeof key[0] === 'string' &&
            typeof key[1] === 'string' && (cursor.value | 0) === cursor.value) {
          if (!loaded.has(key[0])) loaded.set(key[0], new Map());
          loaded.get(key[0]).set(key[1], cursor.value);
        }
        cursor.continue();
      };
      read.onerror = function () {
        if (finished) return;
        report('saved data could not be read (' + describe(read.error) + ')');
        // Never write over data that could not be read: this session stays in memory.
        database = null;
        finish();
      };
    };
  }

  // ---- node: one JSON file per store ------------------------------------------------------------
  // Reads the store at `path`: { values, error }, error '' when the file is absent or good.
  function nodeRead(path) {
    var fs = require('fs');
    var values = new Map();
    var text;
    try { text = fs.readFileSync(path, 'latin1'); } catch (e) {
      return { values: values, error: e.code === 'ENOENT' ? '' : e.message, unreadable: e.code !== 'ENOENT' };
    }
    try {
      var object = JSON.parse(text);
      if (object === null || typeof object !== 'object' || Array.isArray(object)) throw new Error('not a table of keys');
      for (var key in object) {
        if ((object[key] | 0) !== object[key]) throw new Error('the value of a key is not a 32-bit integer');
        values.set(key, object[key]);
      }
      return { values: values, error: '' };
    } catch (e) {
      return { values: new Map(), error: e.message };
    }
  }

  // Moves an unreadable file out of the way without ever replacing an earlier copy; returns its
  // new name, '' when it could not be moved.
  function nodeMoveAside(path) {
    var fs = require('fs');
    var now = new Date();
    function two(n) { return (n < 10 ? '0' : '') + n; }
    var base = path + '.corrupt-' + now.getUTCFullYear() + two(now.getUTCMonth() + 1) + two(now.getUTCDate()) +
               'T' + two(now.getUTCHours()) + two(now.getUTCMinutes()) + two(now.getUTCSeconds()) + 'Z';
    for (var attempt = 1; attempt <= 1000; ++attempt) {
      var candidate = attempt === 1 ? base : base + '-' + attempt;
      try {
        fs.linkSync(path, candidate);  // fails on an existing name: nothing is overwritten
        fs.unlinkSync(path);
        return candidate;
      } catch (e) {
        if (e.code !== 'EEXIST') return '';
      }
    }
    return '';
  }

  function nodeWrite(store) {
    var fs = require('fs');
    var object = {};
    store.values.forEach(function (value, key) { object[key] = value; });
    var temporary = store.path + '.writing';
    try {
      fs.writeFileSync(temporary, JSON.stringify(object), 'latin1');
      var fd = fs.openSync(temporary, 'r');
      fs.fsyncSync(fd);
      fs.closeSync(fd);
      fs.renameSync(temporary, store.path);
      return '';
    } catch (e) {
      try { fs.unlinkSync(temporary); } catch (ignored) {}
      return e.message;
    }
  }

  // Opens the store file at `path` under node; returns '', 'W:why' (a bad file was kept aside
  // and a fresh store started) or 'E:why' (the store lives in memory only).
  function nodeAttach(store) {
    var fs = require('fs');
    var folder = store.path.replace(/\/[^\/]*$/, '');
    if (folder && folder !== store.path) {
      try { fs.mkdirSync(folder, { recursive: true, mode: 448 }); } catch (e) {
        store.persistent = false;
        return 'E:cannot be kept: the data folder ' + folder + ' could not be made (' + e.message + ')';
      }
    }
    var read = nodeRead(store.path);
    store.values = read.values;
    if (!read.error) return '';
    if (read.unreadable) {
      store.persistent = false;
      return 'E:could not be opened (' + read.error + ')';
    }
    var aside = nodeMoveAside(store.path);
    if (!aside) {
      store.persistent = false;
      return 'E:could not be read (' + read.error + ') nor moved aside';
    }
    return 'W:could not be read (' + read.error + '); it was kept as ' + aside + ' and a fresh store was started';
  }

  // ---- IndexedDB writes ---------------------------------------------------------------------------
  // Sends every pending change of `store` in one transaction. A change that fails stays pending.
  function flush(store) {
    if (!database || store.pending.size === 0) return;
    var changes = Array.from(store.pending.entries());
    var transaction;
    try {
      transaction = database.transaction(RECORDS, 'readwrite', { durability: 'strict' });
      var records = transaction.objectStore(RECORDS);
      changes.forEach(function (change) {
        var key = change[0], value = change[1].value;
        if (key === null) {
          // Arrays sort after strings: this range is every key of this store.
          records.delete(IDBKeyRange.bound([store.path, ''], [store.path, []]));
        } else if (value === undefined) {
          records.delete([store.path, key]);
        } else {
          records.put(value, [store.path, key]);
        }
      });
      // Committing at once rather than at the end of this task: a page closed right after a
      // write still delivers it.
      if (typeof transaction.commit === 'function') transaction.commit();
    } catch (e) {
      store.failing = true;
      report('progress could not be saved (' + describe(e) + ')');
      return;
    }
    transaction.oncomplete = function () {
      store.failing = false;
      changes.forEach(function (change) {
        // Only what this transaction wrote: a newer change to the same key stays pending.
        var now = store.pending.get(change[0]);
        if (now && now.number === change[1].number) store.pending.delete(change[0]);
      });
    };
    transaction.onabort = function () {
      store.failing = true;
      report('progress could not be saved (' + describe(transaction.error) + ')');
    };
  }

  // A change another tab made: its stores of that path take it too.
  function heard(change) {
    if (!change || typeof change.path !== 'string') return;
    if (!loaded.has(change.path)) loaded.set(change.path, new Map());
    var saved = loaded.get(change.path);
    stores.forEach(function (store) {
      if (store.path !== change.path || !store.persistent) return;
      if (change.key === null) store.values.clear();
      else if (change.value === null) store.values.delete(change.key);
      else store.values.set(change.key, change.value);
    });
    if (change.key === null) saved.clear();
    else if (change.value === null) saved.delete(change.key);
    else saved.set(change.key, change.value);
  }

  function write(store, key, value) {
    if (!store.persistent) return true;
    if (isNode) {
      // The whole store goes out each time, so a failed write is retried by the next one.
      var error = nodeWrite(store);
      store.failing = error !== '';
      store.unsaved = store.failing ? store.unsaved + 1 : 0;
      if (error && store.unsaved === 1) console.error('Saved data: could not write ' + store.path + ' (' + error + ')');
      return !store.failing;
    }
    if (key === null) store.pending.clear();  // deleting everything supersedes what was pending
    // Map keeps the first insertion's place: a key written again moves to the end, after any
    // pending delete-all.
    store.pending.delete(key);
    store.pending.set(key, { value: value, number: ++writes });
    flush(store);
    if (channel) {
      try { channel.postMessage({ path: store.path, key: key, value: value === undefined ? null : value }); } catch (e) {}
    }
    return true;
  }

  return {
    load: load,
    // Makes the store `handle` (the C++ object's address). `path` '' is a store in memory.
    // Returns '', 'W:why' (a bad file was kept aside, a fresh store started) or 'E:why' (the saved
    // data is not used: this store lives in memory only).
    attach: function (handle, path) {
      var store = { path: path, values: new Map(), persistent: path !== '', pending: new Map(),
                    failing: false, unsaved: 0 };
      var message = '';
      if (store.persistent && isNode) {
        message = nodeAttach(store);
      } else if (store.persistent) {
        if (loaded.has(path)) store.values = new Map(loaded.get(path));
        if (!database) {
          store.persistent = false;
          message = 'E:cannot be kept: ' + (problem || 'this browser keeps no saved data for this page');
        }
      }
      stores.set(handle, store);
      return message;
    },
    detach: function (handle) {
      var store = stores.get(handle);
      if (!store) return;
      if (store.persistent && !isNode) loaded.set(store.path, new Map(store.values));
      stores.delete(handle);
    },
    has: function (handle, key) { return stores.get(handle).values.has(key); },
    get: function (handle, key) {
      var value = stores.get(handle).values.get(key);
      return value === undefined ? null : value;
    },
    set: function (handle, key, value) {
      var store = stores.get(handle);
      store.values.set(key, value);
      return write(store, key, value);
    },
    remove: function (handle, key) {
      var store = stores.get(handle);
      store.values.delete(key);
      return write(store, key, undefined);
    },
    clear: function (handle) {
      var store = stores.get(handle);
      store.values.clear();
      return write(store, null, undefined);
    },
    // Sends the store's pending changes again; true when none is left.
    flush: function (handle) {
      var store = stores.get(handle);
      if (isNode) {
        if (store.persistent && store.unsaved > 0) write(store, null, undefined);
        return store.unsaved === 0;
      }
      flush(store);
      return store.pending.size === 0;
    },
    // Changes of the store not yet known to be saved.
    pending: function (handle) {
      var store = stores.get(handle);
      return isNode ? store.unsaved : store.pending.size;
    },
    // True while the store's latest write failed.
    failing: function (handle) { return stores.get(handle).failing; },
    // Writes still on their way to IndexedDB, over every store.
    pendingCount: function () {
      var count = 0;
      stores.forEach(function (store) { count += store.pending.size; });
      return count;
    },
    problem: function () { return problem; }
  };
})();

Module['chargelotStore'] = ChargeLotStore;
Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
  addRunDependency('chargelot-store');
  ChargeLotStore.load(function () { removeRunDependency('chargelot-store'); });
}]);
