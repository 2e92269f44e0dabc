// The page's storage, run before the game's main: the data folder lives in IndexedDB (emscripten's
// IDBFS format), read in full before the game starts and written through after every change of it (a
// file written or cut short, renamed or removed, a folder made or removed: the preference store's
// commits and the level file's atomic replace).
//
// A write names the files that changed and puts them in one transaction at once, with no read of the
// database first, so the write a page makes as it is hidden or closed (Module.engineStorage.flush,
// called by the display after the game's save at that moment) is handed to the browser before the
// page's last event ends; a round trip first would be cut off by the page going away.
//
// Where the browser refuses storage (private windows, no IndexedDB, a full quota) the game plays on
// with what it has in memory, as with an unwritable folder on the desktop, and a toast says so once
// the game shows. A folder that could not be read at start is never written over: what it holds was
// saved earlier and stays. A refused write is tried again with the next one.
//
// A script run (window.glimmerdrop.run) is a second copy of the game with a folder in memory only.
Module.preRun = (Module.preRun || []).concat(function () {
  ENV.XDG_DATA_HOME = "/data";    // the game's data folder: /data/<name>
  ENV.XDG_CACHE_HOME = "/cache";  // rebuilt at will: kept in memory
  ENV.GLIMMERDROP_ASSET_DIR = "/assets";  // packed into glimmerdrop.data there
  FS.mkdirTree("/data");
  FS.mkdirTree("/cache");
  if (Module.glimmerScript) return;

  var root = "/data";
  var changed = Object.create(null);  // paths under the folder that changed since they were last written
  var renamedFolder = false;          // a folder moved: its files are found by a full comparison
  var scheduled = false;
  var readBack = false;               // the folder was read from the database: it may be written
  var toldRefusal = false, refusalWaiting = false;

  var storage = Module.engineStorage = {
    ready: false,   // the folder was read (or found unreadable) and the game may start
    writes: 0,      // writes the database completed
    refused: "",    // why the browser last refused, empty while it keeps what it is given
    flush: function () { writeThrough(); },
    // The game shows its first frame: a refusal from before it can be told now.
    gameShown: function () {
      if (refusalWaiting) setTimeout(tellRefusal, 0);
    },
  };

  function tellRefusal() {
    refusalWaiting = false;
    if (Module._engine_storage_refused) Module._engine_storage_refused();
  }
  function refused(why) {
    why = why && why.message ? why.name + ": " + why.message : String(why);
    console.warn("glimmerdrop: the browser did not store the data folder: " + why);
    storage.refused = why;
    if (toldRefusal) return;
    toldRefusal = true;
    // Between frames once the game runs (a refusal may come in the middle of the game's own save);
    // before that, at its first frame.
    if (Module.engineFirstFrame) setTimeout(tellRefusal, 0); else refusalWaiting = true;
  }

  function inFolder(path) { return typeof path === "string" && path.indexOf(root + "/") === 0; }
  function note(path) {
    if (!inFolder(path)) return;
    changed[path] = true;
    if (!scheduled) {
      scheduled = true;
      setTimeout(writeThrough, 0);  // once the frame that saved is over: one write for its files
    }
  }

  // The entry IDBFS keeps for a path, as it is now; null for one that is gone.
  function entryOf(path) {
    var stat;
    try { stat = FS.stat(path); } catch (e) { return null; }
    if (FS.isDir(stat.mode)) return { timestamp: stat.mtime, mode: stat.mode };
    if (!FS.isFile(stat.mode)) return null;
    var node = FS.lookupPath(path).node;
    return { timestamp: stat.mtime, mode: stat.mode, contents: MEMFS.getFileDataAsTypedArray(node).slice() };
  }
  // A file's folders are stored before it, so reading the folder back can make them first.
  function withFolders(paths) {
    var all = Object.create(null);
    paths.forEach(function (path) {
      all[path] = true;
      for (var at = path.lastIndexOf("/"); at > root.length; at = path.lastIndexOf("/", at - 1))
        all[path.slice(0, at)] = true;
    });
    return Object.keys(all).sort();
  }

  function writeThrough() {
    scheduled = false;
    if (!storage.ready || !readBack) return;
    if (renamedFolder) {
      renamedFolder = false;
      changed = Object.create(null);
      FS.syncfs(false, function (error) {
        if (error) { renamedFolder = true; refused(error); } else { storage.writes++; }
      });
      return;
    }
    var paths = Object.keys(changed);
    if (!paths.length) return;
    changed = Object.create(null);
    var retry = function (why) {
      paths.forEach(function (p) { changed[p] = true; });
      refused(why);
    };
    var db = IDBFS.dbs[root];
    if (!db) return retry("the database is not open");
    var transaction;
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      withFolders(paths).forEach(function (path) {
        var entry = entryOf(path);
        if (entry) store.put(entry, path); else store.delete(path);
      });
    } catch (e) {
      if (transaction) try { transaction.abort(); } catch (ignored) {}
      return retry(e);
    }
    transaction.oncomplete = function () {
      storage.writes++;
      storage.refused = "";
      toldRefusal = false;  // a later refusal is news again
    };
    transaction.onabort = function () { retry(transaction.error || "the write was abandoned"); };
    // Handed over now rather than when this event ends: the page may be going away.
    if (transaction.commit) transaction.commit();
  }

  // Written, or cut short, whether or not it is closed after: the preference store keeps its database
  // open between saves.
  var write = FS.write, ftruncate = FS.ftruncate, truncate = FS.truncate;
  var rename = FS.rename, unlink = FS.unlink, mkdir = FS.mkdir, rmdir = FS.rmdir;
  FS.write = function (stream) {
    var result = write.apply(FS, arguments);
    note(stream && stream.path);
    return result;
  };
  FS.ftruncate = function (fd) {
    var result = ftruncate.apply(FS, arguments);
    var stream = FS.getStream(fd);
    note(stream && stream.path);
    return result;
  };
  FS.truncate = function (path) {
    var result = truncate.apply(FS, arguments);
    note(typeof path === "string" ? path : null);
    return result;
  };
  FS.rename = function (from, to) {
    var result = rename.apply(FS, arguments);
    try {
      if ((inFolder(from) || inFolder(to)) && FS.isDir(FS.stat(to).mode)) renamedFolder = true;
    } catch (e) {}
    note(from);
    note(to);
    return result;
  };
  FS.unlink = function (path) {
    var result = unlink.apply(FS, arguments);
    note(path);
    return result;
  };
  FS.mkdir = function (path) {
    var result = mkdir.apply(FS, arguments);
    note(path);
    return result;
  };
  FS.rmdir = function (path) {
    var result = rmdir.apply(FS, arguments);
    note(path);
    return result;
  };

  try {
    FS.mount(IDBFS, {}, root);
  } catch (e) {
    refused(e);
    storage.ready = true;
    return;
  }
  addRunDependency("glimmerdrop-storage");
  if (typeof performance !== "undefined" && performance.mark) performance.mark("glimmerdrop:storage opened");
  FS.syncfs(true, function (error) {
    if (error) refused(error); else readBack = true;
    changed = Object.create(null);  // what the read made is what the database holds
    storage.ready = true;
    if (typeof performance !== "undefined" && performance.mark) performance.mark("glimmerdrop:storage read");
    removeRunDependency("glimmerdrop-storage");
  });
});
