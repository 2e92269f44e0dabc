// The page's storage, run before the game's main: the data folder lives in IndexedDB (emscripten's
// IDBFS), read in full before the game starts and written through after every change of it (a file
// closed after writing, renamed or removed: the preference store's commits and the level file's
// atomic replace) and at once when the page is hidden or left (Module.glimmerStorage.flush, called by
// the display). Where the browser refuses storage (private windows, a full quota) the game plays on
// with what it has in memory, as with an unwritable folder on the desktop, and a toast says so once.
//
// A script run (window.glimmerdrop.run) is a second copy of the game with a folder in memory only.
Module.preRun = (Module.preRun || []).concat(function () {
  ENV.XDG_DATA_HOME = "/data";    // the game's data folder: /data/<name>
  ENV.XDG_CACHE_HOME = "/cache";  // rebuilt at will: kept in memory
  ENV.GLIMMERDROP_ASSET_DIR = "/assets";  // packed into glimmerdrop.data there
  FS.mkdirTree("/data");
  FS.mkdirTree("/cache");
  if (Module.glimmerScript) return;

  var syncing = false, again = false, refusedShown = false, changed = false;
  function refused(why) {
    console.warn("glimmerdrop: the browser did not store the data folder: " + why);
    if (!refusedShown && Module._glimmerdrop_storage_refused) {
      refusedShown = true;
      Module._glimmerdrop_storage_refused();
    }
  }
  function sync() {
    if (syncing) { again = true; return; }
    syncing = true;
    changed = false;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) refused(error && error.message ? error.message : String(error));
      Module.glimmerStorage.writes++;
      if (again) { again = false; sync(); }
    });
  }
  function changedSoon() {
    if (changed) return;
    changed = true;
    setTimeout(sync, 0);  // once the frame that saved is over: one write for one save's files
  }
  Module.glimmerStorage = {
    ready: false,
    writes: 0,
    flush: function () { sync(); },
  };

  var inData = function (path) { return typeof path === "string" && path.indexOf("/data/") === 0; };
  var close = FS.close, rename = FS.rename, unlink = FS.unlink;
  FS.close = function (stream) {
    var wrote = stream && (stream.flags & 3) !== 0 && inData(stream.path);
    var result = close.apply(FS, arguments);
    if (wrote) changedSoon();
    return result;
  };
  FS.rename = function (from, to) {
    var result = rename.apply(FS, arguments);
    if (inData(from) || inData(to)) changedSoon();
    return result;
  };
  FS.unlink = function (path) {
    var result = unlink.apply(FS, arguments);
    if (inData(path)) changedSoon();
    return result;
  };

  try {
    FS.mount(IDBFS, {}, "/data");
  } catch (e) {
    refused(e.message || String(e));
    return;
  }
  addRunDependency("glimmerdrop-storage");
  FS.syncfs(true, function (error) {
    if (error) refused(error.message || String(error));
    Module.glimmerStorage.ready = true;
    removeRunDependency("glimmerdrop-storage");
  });
});
