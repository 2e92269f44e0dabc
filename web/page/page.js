// Starts the game in the page: one tab at a time (Web Locks), the files fetched with a progress bar,
// the data folder read from IndexedDB (storage.js, in the game's script), then the game's main loop.
// window.glimmerdrop.run(script) runs a driver script in a copy of the game of its own, head-less, and
// resolves to what the desktop binary prints for it.
(function () {
  "use strict";
  var files = { wasm: "glimmerdrop.wasm", data: "glimmerdrop.data" };
  var fill = document.getElementById("fill");
  var message = document.getElementById("message");
  var loading = document.getElementById("loading");
  var canvas = document.getElementById("canvas");
  var started = performance.now();

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch(function (e) { console.warn("no offline copy: " + e); });
  }

  // Both files, as one progress bar; their sizes come with them (or from the build's list).
  var sizes = window.glimmerdropSizes || {};
  var loaded = {}, total = 0;
  function progress() {
    var sum = 0, whole = 0;
    for (var k in files) { sum += loaded[k] || 0; whole += sizes[files[k]] || 0; }
    if (whole > 0) fill.style.width = Math.min(100, (100 * sum) / whole).toFixed(1) + "%";
  }
  function fetchWithProgress(key) {
    return fetch(files[key]).then(function (response) {
      if (!response.ok) throw new Error(files[key] + ": " + response.status);
      var length = Number(response.headers.get("Content-Length")) || 0;
      if (length && !response.headers.get("Content-Encoding")) sizes[files[key]] = length;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader(), parts = [], got = 0;
      return (function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var whole = new Uint8Array(got), at = 0;
            parts.forEach(function (p) { whole.set(p, at); at += p.length; });
            return whole.buffer;
          }
          parts.push(step.value);
          got += step.value.length;
          loaded[key] = got;
          progress();
          return pump();
        });
      })();
    });
  }

  var binaries = null;
  function loadBinaries() {
    if (!binaries) binaries = Promise.all([fetchWithProgress("wasm"), fetchWithProgress("data")]);
    return binaries;
  }
  var factory = null;
  function loadFactory() {
    if (!factory) {
      factory = new Promise(function (resolve, reject) {
        var script = document.createElement("script");
        script.src = "glimmerdrop.js";
        script.onload = function () { resolve(window.createGlimmerdrop); };
        script.onerror = function () { reject(new Error("glimmerdrop.js did not load")); };
        document.head.appendChild(script);
      });
    }
    return factory;
  }
  function instance(options) {
    return Promise.all([loadFactory(), loadBinaries()]).then(function (got) {
      var wasm = got[1][0], data = got[1][1];
      options.wasmBinary = wasm;
      options.getPreloadedPackage = function () { return data; };
      options.locateFile = function (name) { return name; };
      return got[0](options);
    });
  }

  function fail(text) {
    loading.classList.remove("hidden");
    document.getElementById("bar").classList.add("hidden");
    message.textContent = text;
  }

  function startGame() {
    message.textContent = "Loading…";
    var game = {
      canvas: canvas,
      // A player who asked the system for less motion gets the game's own reduced motion.
      arguments: matchMedia("(prefers-reduced-motion: reduce)").matches ? ["--reduced-motion"] : [],
      // ?renderer=webgl or ?renderer=software overrides the game's choice.
      glimmerRenderer: new URLSearchParams(location.search).get("renderer") || "",
      print: function (t) { console.log(t); },
      printErr: function (t) { console.log(t); },
      onFirstFrame: function () {
        loading.classList.add("hidden");
        window.glimmerdrop.firstFrameMs = performance.now() - started;
      },
    };
    window.glimmerdrop.game = game;
    instance(game)
      .then(function (module) { window.glimmerdrop.game = module; })
      .catch(function (e) { fail("The game could not start: " + e.message); });
    // Sound may start only after a touch: the first one wakes the audio (SDL resumes its context).
    var wake = function () {
      var sdl = game.SDL2;
      if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
    };
    ["pointerdown", "touchend", "keydown"].forEach(function (t) { addEventListener(t, wake, { capture: true }); });
    canvas.focus();
  }

  function ask(name, types, values) {
    var game = window.glimmerdrop.game;
    return game && game.ccall ? game.ccall(name, "string", types || [], values || []) : "";
  }

  window.glimmerdrop = {
    // The running game as the driver's dump shows it (an object), driver lines run on it, and the
    // canvas pixel of a board piece ({x, y}, or null).
    dump: function () { var text = ask("glimmerdrop_dump"); return text ? JSON.parse(text) : null; },
    command: function (lines) { return ask("glimmerdrop_command", ["string"], [String(lines)]); },
    piecePoint: function (column, row) {
      var text = ask("glimmerdrop_piece_point", ["number", "number"], [column, row]);
      if (!text) return null;
      var xy = text.split(" ").map(Number);
      return { x: xy[0], y: xy[1] };
    },
    // What `glimmerdrop --headless --script -` prints for `script`, one line each.
    run: function (script, extraArguments) {
      var input = new TextEncoder().encode(String(script)), at = 0, out = [], errors = [];
      var options = {
        glimmerScript: true,
        noInitialRun: true,
        print: function (t) { out.push(t); },
        printErr: function (t) { errors.push(t); },
        stdin: function () { return at < input.length ? input[at++] : null; },
      };
      return instance(options).then(function (module) {
        var args = ["--headless", "--script", "-", "--data-dir", "/data/script"].concat(extraArguments || []);
        var status = module.callMain(args);
        window.glimmerdrop.lastErrors = errors;
        if (status !== 0 && status !== undefined) {
          var e = new Error("the script failed with status " + status + ": " + errors.join("\n"));
          e.output = out.join("\n");
          throw e;
        }
        return out.length ? out.join("\n") + "\n" : "";
      });
    },
  };

  // One game a browser: a second tab would save its own progress over the first one's.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request("glimmerdrop-game", { ifAvailable: true }, function (lock) {
      if (!lock) {
        fail("Glimmerdrop is already open in another tab or window. Play it there, or close it and reload this page.");
        window.glimmerdrop.refused = true;
        return;
      }
      startGame();
      return new Promise(function () {});  // held while the page lives
    });
  } else {
    startGame();
  }
})();
