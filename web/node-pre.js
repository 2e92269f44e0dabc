// The node build reads the process's environment as the desktop binary does (the GLIMMERDROP_*
// settings, HOME and XDG_* for the data folder); emscripten's own is a fixed, made-up one. Its art is
// where the build tree's note beside it says, as for the desktop binary in its build tree (the
// program's own folder is node's here, not this file's).
Module.preRun = (Module.preRun || []).concat(function () {
  for (var name in process.env) ENV[name] = process.env[name];
  if (!ENV.GLIMMERDROP_ASSET_DIR) {
    try {
      var note = require("path").join(__dirname, "build-tree-assets");
      ENV.GLIMMERDROP_ASSET_DIR = require("fs").readFileSync(note, "utf8").trim();
    } catch (e) {}
  }
});
