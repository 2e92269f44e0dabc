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

  // Where the start-up's time goes, for tests/web/startup.mjs (milliseconds from navigation).
  function mark(name) { if (performance.mark) performance.mark("glimmerdrop:" + name); }
  mark("page script");

  // Both files, as one progress bar; their sizes come with them (or from the build's list).
  var sizes = window.glimmerdropSizes || {};
  var loaded = {};
  function progress() {
    var sum = 0, whole = 0;
    for (var k in files) { sum += loaded[k] || 0; whole += sizes[files[k]] || 0; }
    if (whole > 0) fill.style.width = Math.min(100, (100 * sum) / whole).toFixed(1) + "%";
  }
  // Counts a response's bytes as they arrive, for the bar; `keep` also gathers them.
  function countBytes(key, response, keep) {
    var length = Number(response.headers.get("Content-Length")) || 0;
    if (length && !response.headers.get("Content-Encoding")) sizes[files[key]] = length;
    if (!response.body || !response.body.getReader) {
      loaded[key] = length;
      progress();
      return keep ? response.arrayBuffer() : Promise.resolve(null);
    }
    var reader = response.body.getReader(), parts = [], got = 0;
    return (function pump() {
      return reader.read().then(function (step) {
        if (step.done) {
          mark(key + " fetched");
          if (!keep) return null;
          var whole = new Uint8Array(got), at = 0;
          parts.forEach(function (p) { whole.set(p, at); at += p.length; });
          return whole.buffer;
        }
        if (keep) parts.push(step.value);
        got += step.value.length;
        loaded[key] = got;
        progress();
        return pump();
      });
    })();
  }
  function fetchOk(key) {
    return fetch(files[key]).then(function (response) {
      if (!response.ok) throw new Error(files[key] + ": " + response.status);
      return response;
    });
  }

  // Everything the game needs is asked for at once, before the lock and the script: the game's code
  // is compiled while it downloads (the server sends it as application/wasm; a copy of the stream
  // feeds the bar), and its art arrives alongside.
  var binaries = null;
  function loadBinaries() {
    if (binaries) return binaries;
    var code = fetchOk("wasm").then(function (response) {
      var streams = WebAssembly.compileStreaming && /application\/wasm/.test(response.headers.get("Content-Type") || "");
      if (!streams) {
        return countBytes("wasm", response, true).then(function (bytes) { return WebAssembly.compile(bytes); });
      }
      countBytes("wasm", response.clone(), false).catch(function () {});
      return WebAssembly.compileStreaming(response);
    }).then(function (module) { mark("wasm compiled"); return module; });
    var data = fetchOk("data").then(function (response) { return countBytes("data", response, true); });
    binaries = Promise.all([code, data]);
    return binaries;
  }
  var factory = null;
  function loadFactory() {
    if (!factory) {
      factory = new Promise(function (resolve, reject) {
        var script = document.createElement("script");
        script.src = "glimmerdrop.js";
        script.onload = function () { mark("script loaded"); resolve(window.createGlimmerdrop); };
        script.onerror = function () { reject(new Error("glimmerdrop.js did not load")); };
        document.head.appendChild(script);
      });
    }
    return factory;
  }
  function instance(options) {
    return Promise.all([loadFactory(), loadBinaries()]).then(function (got) {
      var code = got[1][0], data = got[1][1];
      options.instantiateWasm = function (imports, receive) {
        WebAssembly.instantiate(code, imports).then(function (made) {
          mark("wasm instantiated");
          receive(made, code);
        }, function (e) { fail("The game could not start: " + e.message); });
        return {};
      };
      options.getPreloadedPackage = function () { return data; };
      options.locateFile = function (name) { return name; };
      return got[0](options);
    });
  }
  loadBinaries();
  loadFactory();

  // Whether this browser gives the page WebGL decides the game's renderer (WindowDisplay.web.cpp):
  // where it does, even drawing in software (SwiftShader), WebGL costs the page's thread less a frame.
  // The answer is kept for this browser. The first visit does not wait for it: a browser's first WebGL
  // context waits for its GPU process, which a fresh browser is still starting (a quarter to half a
  // second on a machine like this), and the page would stand still meanwhile. That visit draws its first
  // frames in software, and WebGL is asked once the game shows, when the page is idle.
  var webglKey = "glimmerdrop-webgl";
  var webgl = null;
  try {
    var kept = JSON.parse(localStorage.getItem(webglKey) || "null");
    if (kept && kept.browser === navigator.userAgent && typeof kept.webgl === "boolean") webgl = kept;
  } catch (e) {}
  var askWebGLLater = !webgl;
  if (askWebGLLater) webgl = { found: "not asked yet: the first visit starts in software", webgl: false };

  function askWebGL() {
    var found = { found: "", webgl: false, asked: true, browser: navigator.userAgent };
    try {
      var probe = document.createElement("canvas").getContext("webgl");
      if (!probe) {
        found.found = "no WebGL";
      } else {
        var info = probe.getExtension("WEBGL_debug_renderer_info");
        found.found = String(probe.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : probe.RENDERER));
        found.webgl = true;
        var lose = probe.getExtension("WEBGL_lose_context");
        if (lose) lose.loseContext();
      }
    } catch (e) {
      found.found = "WebGL refused: " + e;
    }
    try {
      localStorage.setItem(webglKey, JSON.stringify(found));
    } catch (e) {}  // asked again next time
    webgl.found = found.found;
    webgl.webgl = found.webgl;
    // This visit moves to WebGL only where WebGL draws on a GPU. Where it draws in software
    // (SwiftShader), a GPU process's first WebGL frames came 0.4-1.4 s apart for some 5 s after the
    // move on this kind of machine, the page's thread idle meanwhile: the player would see the game
    // stall. There the first visit plays on in software, and the next starts in WebGL. The browser
    // checks set window.glimmerdropMoveToWebGL to try the move where it would not be made.
    webgl.movesNow = found.webgl &&
        (!/SwiftShader|llvmpipe|softpipe|Software/i.test(found.found) || window.glimmerdropMoveToWebGL === true);
    webgl.asked = true;
    mark("webgl asked");
  }
  // When the page has a moment to spare, not in the game's first frames.
  function askWebGLWhenIdle() {
    if (!askWebGLLater) return;
    askWebGLLater = false;
    if (window.requestIdleCallback) requestIdleCallback(askWebGL, { timeout: 5000 });
    else setTimeout(askWebGL, 2000);
  }

  // The offline copy is made once the game shows: on a first visit its download would share the line
  // with the game's own.
  function keepOfflineCopy() {
    if ("serviceWorker" in navigator && location.protocol !== "file:") {
      navigator.serviceWorker.register("sw.js").catch(function (e) { console.warn("no offline copy: " + e); });
    }
  }

  function fail(text) {
    loading.classList.remove("hidden");
    document.getElementById("bar").classList.add("hidden");
    message.textContent = text;
  }

  function startGame() {
    message.textContent = "Loading…";
    document.getElementById("bar").classList.remove("hidden");
    var game = {
      canvas: canvas,
      // A player who asked the system for less motion gets the game's own reduced motion.
      arguments: matchMedia("(prefers-reduced-motion: reduce)").matches ? ["--reduced-motion"] : [],
      // ?renderer=webgl or ?renderer=software overrides the game's choice.
      engineRenderer: new URLSearchParams(location.search).get("renderer") || "",
      print: function (t) { console.log(t); },
      printErr: function (t) { console.log(t); },
      engineWebGL: webgl,
      onRuntimeInitialized: function () { mark("main"); },
      onFirstFrame: function () {
        mark("first frame");
        loading.classList.add("hidden");
        window.glimmerdrop.firstFrameMs = performance.now() - started;
        setTimeout(keepOfflineCopy, 0);
        askWebGLWhenIdle();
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
    // Its frames are the driver's fixed beat, as in a head-less run (WindowDisplay.web.cpp).
    command: function (lines) {
      var game = window.glimmerdrop.game;
      if (!game || !game._engine_scripted_frames) return "";
      game._engine_scripted_frames(1);
      try {
        return ask("glimmerdrop_command", ["string"], [String(lines)]);
      } finally {
        game._engine_scripted_frames(0);
      }
    },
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

  // One game a browser: a second tab would save its own progress over the first one's. It waits for
  // the first one to go (a tab closed a moment ago lets go of the game a moment later) and starts then.
  if (navigator.locks && navigator.locks.request) {
    var play = function () {
      window.glimmerdrop.refused = false;
      startGame();
      return new Promise(function () {});  // held while the page lives
    };
    navigator.locks.request("glimmerdrop-game", { ifAvailable: true }, function (lock) {
      if (lock) return play();
      fail("Glimmerdrop is already open in another tab or window. Play it there, or close it: it starts here then.");
      window.glimmerdrop.refused = true;
      navigator.locks.request("glimmerdrop-game", play);
    });
  } else {
    startGame();
  }
})();
