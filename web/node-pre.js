// The node build reads the process's environment as the desktop binary does (the GLIMMERDROP_*
// settings, HOME and XDG_* for the data folder); emscripten's own is a fixed, made-up one.
Module.preRun = (Module.preRun || []).concat(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
