// The browser build in headless Chromium, driven over the DevTools protocol, on a phone-sized screen
// (390 x 844 CSS pixels at 3x, touch), with the site's storage cleared first:
//   node tests/web/browser.mjs BUILD_DIR DESKTOP_BINARY PNG_DIFF
// It boots to the menu, a chain dragged with touch events scores in level 1, a won level is still won
// after a reload, a second tab is refused, the game fills the viewport (compared with the desktop
// build's picture of the same screen), and the page reloads offline through its service worker. The
// figures (sizes, first frame, frame rates, frames drawn on a still screen) are printed as it goes.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { serve } from "../../web/serve.mjs";
import { launchChromium } from "./cdp.mjs";
import { longChains } from "./scripts.mjs";
import { touchDrag as dragOnBoard } from "./touch.mjs";

const [buildDir, desktop, pngDiff] = process.argv.slice(2);
if (!buildDir || !desktop || !pngDiff) {
  console.error("usage: node tests/web/browser.mjs BUILD_DIR DESKTOP_BINARY PNG_DIFF");
  process.exit(2);
}
const phone = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };
const work = mkdtempSync(join(tmpdir(), "gd-browser-"));
let failures = 0;
const figures = [];
function figure(text) { figures.push(text); console.log("     " + text); }
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    console.log(`ok   ${name} (${Date.now() - started} ms)`);
  } catch (e) {
    ++failures;
    console.log(`FAIL ${name}: ${e.message}`);
  }
}
function expect(condition, why) { if (!condition) throw new Error(why); }
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Sizes as served, and gzip-compressed as a server would send them.
for (const f of ["glimmerdrop.wasm", "glimmerdrop.data", "glimmerdrop.js"]) {
  const bytes = readFileSync(join(buildDir, f));
  figure(`${f}: ${(bytes.length / 1e6).toFixed(2)} MB, ${(gzipSync(bytes, { level: 9 }).length / 1e6).toFixed(2)} MB gzip`);
}

let server = await serve(buildDir, 0);
const port = server.address().port;
const origin = `http://127.0.0.1:${port}`;
const chromium = await launchChromium();

async function openPhonePage() {
  const page = await chromium.newPage();
  await page.send("Runtime.enable");
  await page.send("Page.enable");
  await page.send("Emulation.setDeviceMetricsOverride", phone);
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  return page;
}
async function go(page, url = origin + "/") {
  await page.send("Page.navigate", { url });
  return page.until("window.glimmerdrop && window.glimmerdrop.game && window.glimmerdrop.game.engineFirstFrame", 30000, "the first frame");
}
const dump = (page) => page.evaluate("window.glimmerdrop.dump()");
async function command(page, lines) {
  const out = await page.evaluate(`window.glimmerdrop.command(${JSON.stringify(lines)})`);
  if (out.startsWith("failed")) throw new Error(`${lines.slice(0, 60)}…: ${out}`);
  return out;
}
const touchDrag = (page, places) => dragOnBoard(page, places, phone.deviceScaleFactor);
const tutorial = "click TutorialNext\nframes 1\nclick TutorialNext\nframes 1\nclick TutorialNext\nframes 1\nclick TutorialPlay\nframes 2\n";
const row = (type) => [0, 1, 2].map((c) => `set-piece ${c} 0 ${type} 0\n`).join("") + "frames 2\n";
// A board of power pieces, three crosses of one colour along the bottom row to set them off.
const powerBoard = Array.from({ length: 49 }, (_, i) => `set-piece ${i % 7} ${Math.floor(i / 7)} ${1 + (i % 3)} ${1 + (i % 3)}\n`).join("") +
  "set-piece 0 0 4 3\nset-piece 1 0 4 3\nset-piece 2 0 4 3\nframes 1\n";

// Frames a second the page's animation frames run at (the game's loop is one of them), over `ms`.
async function framesPerSecond(page, ms) {
  return page.evaluate(`new Promise((done) => { let n = 0; const t0 = performance.now();
    (function tick(t) { ++n; if (t - t0 < ${ms}) requestAnimationFrame(tick); else done(n * 1000 / (t - t0)); })(t0); })`);
}

// The page's own thread: seconds spent on tasks and on script, and of the clock (a machine's other load
// slows the frames, not these shares of them).
async function mainThreadBusy(page) {
  await page.send("Performance.enable");
  const m = Object.fromEntries((await page.send("Performance.getMetrics")).metrics.map((x) => [x.name, x.value]));
  return { task: m.TaskDuration, script: m.ScriptDuration, wall: m.Timestamp };
}

// Pixels the software renderer's frames handed to the canvas so far, frames shown, the canvas's area.
const pixelsSent = (page) => page.evaluate(`(() => { const g = window.glimmerdrop.game, c = document.getElementById("canvas");
  return { pixels: g.engineUpload?.pixels, frames: g.engineFramesShown, area: c.width * c.height }; })()`);

// The renderer the game draws with on `page` ("software", or SDL's WebGL one, "opengles2").
const rendererOf = (page) => page.evaluate("window.glimmerdrop.game.engineRendererName");

// The page's picture of the menu against the desktop build's, drawn at the canvas's size (`size`) with
// `flags`; throws past the stated tolerance.
async function matchesDesktop(page, size, name, flags, renderer) {
  const shot = await page.send("Page.captureScreenshot", { format: "png" });
  const browserShot = join(process.env.GLIMMER_WEB_SHOTS || work, `browser-${name}.png`);
  writeFileSync(browserShot, Buffer.from(shot.data, "base64"));
  const desktopShot = join(process.env.GLIMMER_WEB_SHOTS || work, `desktop-${name}.png`);
  const run = spawnSync(desktop, ["--headless", "--script", "-", "--data-dir", join(work, `desktop-${name}`), "--size", `${size.w}x${size.h}`, ...flags],
    { input: `frames 640\nscreenshot ${desktopShot}\n`, encoding: "utf8" });
  expect(run.status === 0, `the desktop build could not draw the menu: ${run.stderr.slice(-400)}`);
  const diff = spawnSync(pngDiff, [browserShot, desktopShot, "48"], { encoding: "utf8" });
  figure(`${name}, ${renderer}, against the desktop build: ${diff.stdout.trim()}`);
  // Stated tolerance: the two may draw with different renderers (WebGL and SDL's software one), so
  // edges differ by a pixel's blend; the pictures must agree on all but 5% of the pixels.
  const over = Number((/(\d+) \([\d.]+%\) by more than/.exec(diff.stdout) || [])[1] ?? NaN);
  expect(diff.status === 0, diff.stdout + diff.stderr);
  expect(over <= 0.05 * size.w * size.h, `${over} of ${size.w * size.h} pixels differ by more than 48`);
}

let page, firstRenderer;
await check("the page boots to the menu, storage cleared first", async () => {
  page = await openPhonePage();
  // Where WebGL draws in software (here) a first visit stays in software; these checks try the move.
  await page.send("Page.addScriptToEvaluateOnNewDocument", { source: "window.glimmerdropMoveToWebGL = true;" });
  await page.send("Storage.clearDataForOrigin",
                  { origin, storageTypes: "indexeddb,service_workers,cache_storage,local_storage,cookies" });
  const firstFrame = await go(page);
  firstRenderer = await rendererOf(page);
  await page.evaluate("window.firstCanvas = document.getElementById('canvas')");  // for the move, below
  figure(`first frame ${Math.round(firstFrame)} ms after navigation, drawn with ${firstRenderer}`);
  await page.until("(window.glimmerdrop.dump() || {}).scene === 'welcome' && (window.glimmerdrop.dump().menu || {}).shown?.includes('mainMenuScreen')",
                   60000, "the main menu");
});

await check("at 390 x 844 at 3x the game fills the viewport, as the desktop build draws it", async () => {
  const size = await page.evaluate(`(() => { const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
    return { w: c.width, h: c.height, cssW: r.width, cssH: r.height, left: r.left, top: r.top,
             vw: innerWidth, vh: innerHeight, dpr: devicePixelRatio }; })()`);
  figure(`canvas ${size.w} x ${size.h} pixels over ${size.cssW} x ${size.cssH} CSS pixels of a ${size.vw} x ${size.vh} viewport at ${size.dpr}x`);
  expect(size.cssW === size.vw && size.cssH === size.vh && size.left === 0 && size.top === 0, "the canvas does not cover the viewport");
  expect(size.w === size.vw * size.dpr && size.h === size.vh * size.dpr, "the canvas is not drawn at the device's pixel ratio");
  await sleep(1500);  // the menu's entrance is over
  await matchesDesktop(page, size, "menu", [], await rendererOf(page));
});

await check("a first visit moves to WebGL at its next scene change, its picture and the game kept", async () => {
  // The first visit drew in software and asked for WebGL once it showed; its next scene change (the
  // menu's, or the level's load) is the moment it moves: a fresh canvas in the old one's place.
  const webgl = JSON.parse(await page.until("localStorage.getItem('glimmerdrop-webgl')", 20000, "WebGL asked"));
  const before = firstRenderer;
  await command(page, "level 1\nframes 3\n" + tutorial);
  await sleep(500);
  const after = await rendererOf(page);
  const moved = await page.evaluate(`(() => { const c = document.getElementById("canvas");
    return { fresh: c !== window.firstCanvas, inPage: !document.body.contains(window.firstCanvas), w: c.width, h: c.height,
             cssW: c.getBoundingClientRect().width, id: c.id, cls: c.className }; })()`);
  figure(`first visit: ${before}, then ${after} in level 1 (WebGL found: ${webgl.found}); ` +
         `canvas ${moved.w} x ${moved.h}, ${moved.fresh ? "a fresh one" : "the same one"}`);
  if (!webgl.webgl) {
    expect(after === "software" && !moved.fresh, "moved away from software without WebGL");
    return;
  }
  expect(before === "software" && after !== "software", `drawn with ${before} and then ${after}`);
  expect(moved.fresh && moved.inPage && moved.w === phone.width * phone.deviceScaleFactor && moved.cssW === phone.width,
         `the fresh canvas is not in the old one's place: ${JSON.stringify(moved)}`);
  const level = await dump(page);
  expect(level.scene === "Play" && level.global.Score === 0, `the level is not on show as it starts: ${level.scene}`);
  // Its picture is the level's, not an empty canvas: the screenshot has the level's colours.
  const shot = await page.send("Page.captureScreenshot", { format: "png", clip: { x: 0, y: 0, width: 390, height: 844, scale: 0.25 } });
  expect(Buffer.from(shot.data, "base64").length > 4000, "the canvas looks blank after the move");
});

await check("a chain dragged with touch events in level 1 scores, on the canvas the move put in place", async () => {
  const score = async () => (await dump(page)).global.Score;
  expect((await score()) === 0, "the level did not start at 0");
  for (let attempt = 0; attempt < 2 && (await score()) === 0; ++attempt) {  // the first drag starts the clock
    await command(page, row(2));
    await touchDrag(page, [[0, 0], [1, 0], [2, 0]]);
    await sleep(1500);
  }
  const got = await score();
  figure(`score after a touch-dragged chain of three: ${got}`);
  expect(got > 0, "the chain did not score");
});

// Frame rates in level 1 and in a power cascade at 1x and 4x CPU throttling, with the renderer they
// were drawn with and the page thread's cost a frame of the cascade. Figures, not checks: frame rates
// belong to the machine as much as to the game.
async function frameRates(page, when) {
  const renderer = await rendererOf(page);
  for (const rate of [1, 4]) {
    await page.send("Emulation.setCPUThrottlingRate", { rate });
    // Each rate's cascade in a level of its own: a second cascade in one level wins it, and the win
    // screen's entrance would be measured instead of the cascade.
    await openLevel1(page);
    await sleep(1000);
    const level = await framesPerSecond(page, 2000);
    await command(page, "seconds 2\n");  // the pieces cleared before are back
    await command(page, powerBoard);
    // A player looks at the powers for a moment before the chain that sets them off; the level makes
    // their bursts' art in that moment, as it does in play.
    await sleep(1500);
    const before = (await dump(page)).global.Score;
    const busy0 = await mainThreadBusy(page);
    const sent0 = await pixelsSent(page);
    await touchDrag(page, [[0, 0], [1, 0], [2, 0]]);
    const during = await framesPerSecond(page, 2000);
    const busy1 = await mainThreadBusy(page);
    const sent1 = await pixelsSent(page);
    const busy = { task: busy1.task - busy0.task, script: busy1.script - busy0.script, wall: busy1.wall - busy0.wall };
    const gained = (await dump(page)).global.Score - before;
    const share = sent1.pixels === undefined ? "WebGL repaints what changed in the drawing buffer it keeps" :
      `${Math.round((100 * (sent1.pixels - sent0.pixels)) / ((sent1.frames - sent0.frames) * sent1.area))}% of its frames' pixels handed to the canvas`;
    const frames = Math.max(1, sent1.frames - sent0.frames);
    figure(`${when}, ${renderer}, at ${rate}x CPU throttling: level ${level.toFixed(1)} fps, power cascade ${during.toFixed(1)} fps ` +
           `(it scored ${gained}; the page's thread busy ${Math.round(100 * busy.task / busy.wall)}% of the time, ` +
           `${(1000 * busy.task / frames).toFixed(1)} ms a frame drawn, script ${(1000 * busy.script / frames).toFixed(1)} ms; ${share})`);
    expect(gained > 0, "the cascade did not go off");
  }
  await page.send("Emulation.setCPUThrottlingRate", { rate: 1 });
}
// Level 1 on show and ready for a cascade, its tutorial's pages turned if they come.
async function openLevel1(page) {
  await page.until("['welcome', 'Play'].includes((window.glimmerdrop.dump() || {}).scene)", 30000, "the menu or a level");
  await command(page, "level 1\nframes 3\n");
  if ((await dump(page)).controller?.tutorial) await command(page, tutorial);
  await touchDrag(page, [[0, 0], [1, 0], [2, 0]]);  // the first drag starts the level's clock
  await sleep(500);
}

await check("frame rates in level 1 and in a power cascade, on the first visit after the move", async () => {
  await frameRates(page, "first visit");
});

await check("a still screen draws nothing", async () => {
  // The menu twinkles unless the player asked the system for less motion: then nothing on it moves.
  // The first visit asked for WebGL once it showed: from this visit on the page draws with it.
  const webgl = await page.evaluate("localStorage.getItem('glimmerdrop-webgl')");
  await page.send("Emulation.setEmulatedMedia", { features: [{ name: "prefers-reduced-motion", value: "reduce" }] });
  await go(page);
  const renderer = await rendererOf(page);
  figure(`a reload after the first visit: ${renderer} (WebGL found: ${JSON.parse(webgl).found})`);
  expect(JSON.parse(webgl).webgl === (renderer !== "software"), `drawn with ${renderer} where WebGL was ${webgl}`);
  await page.until("(window.glimmerdrop.dump() || {}).menu?.shown?.includes('mainMenuScreen')", 60000, "the main menu");
  await sleep(1500);  // its entrance is over
  await page.send("Emulation.setEmulatedMedia", { features: [] });
  const before = await page.evaluate("window.glimmerdrop.game.engineFramesShown");
  await sleep(2000);
  const after = await page.evaluate("window.glimmerdrop.game.engineFramesShown");
  figure(`still menu, ${renderer}: ${after - before} frames drawn in 2 s`);
  expect(after === before, `${after - before} frames were drawn while nothing moved`);
});

await check("the still menu that WebGL painted change by change is the desktop build's picture", async () => {
  // Its drawing buffer is kept from frame to frame, and the menu's entrance was painted where it moved.
  const size = await page.evaluate(`(() => { const c = document.getElementById("canvas"); return { w: c.width, h: c.height }; })()`);
  await matchesDesktop(page, size, "still-menu", ["--reduced-motion"], await rendererOf(page));
});

await check("frame rates in level 1 and in a power cascade, after a reload", async () => {
  await go(page);
  await openLevel1(page);
  await frameRates(page, "after a reload");
});

await check("with software drawing, the same figures, and the canvas shows each frame drawn though only its changes are handed over", async () => {
  await go(page, origin + "/?renderer=software");
  await openLevel1(page);
  await frameRates(page, "asked for software");
  expect((await rendererOf(page)) === "software", "?renderer=software did not draw in software");
  const differs = () => page.evaluate("window.glimmerdrop.game._engine_canvas_differs()");
  await command(page, "seconds 2\n");
  await command(page, powerBoard);
  const sent0 = await pixelsSent(page);
  await touchDrag(page, [[0, 0], [1, 0], [2, 0]]);
  const seen = [];
  for (let i = 0; i < 8; ++i) {  // between two of the page's frames: the last one drawn is on show
    await sleep(150);
    seen.push(await differs());
  }
  const sent1 = await pixelsSent(page);
  const share = (sent1.pixels - sent0.pixels) / ((sent1.frames - sent0.frames) * sent1.area);
  figure(`pixels of the canvas unlike the frame drawn, through the cascade: ${seen.join(", ")}; ` +
         `${Math.round(100 * share)}% of the frames' pixels handed over`);
  expect(seen.every((n) => n === 0), "the canvas does not show the frame drawn");
  expect(sent1.frames > sent0.frames && share < 1, "the cascade's frames were handed over whole");
  await go(page);
});

await check("after touch drags in a cascade, driver chains in the level loaded again score", async () => {
  // Driver lines step the game at the head-less beat in the page too: a level loaded and played in one
  // command has its pieces in place before the first drag.
  const out = await command(page, "level 1\nframes 3\n" + longChains(3) + "seconds 2\n");
  const after = await dump(page);
  figure(`level 1 loaded again and played by the driver in one command: score ${after.global.Score}`);
  expect(after.global.Score > 0, `the chains scored nothing ${out.slice(0, 200)}`);
});

await check("a level won is still won after a reload", async () => {
  // The page's own frames run between the driver's, so its chains are scored over real time: more of
  // them than a head-less run needs.
  await go(page);  // a fresh game: nothing left over from the touches above
  await page.until("['welcome', 'Play'].includes((window.glimmerdrop.dump() || {}).scene)", 30000, "the menu or a level");
  await command(page, "level 1\nframes 3\n");
  // The tutorial's pages again if the tutorial's end was not saved yet (it is kept at the next save).
  if ((await dump(page)).controller?.tutorial) await command(page, tutorial);
  const writes = await page.evaluate("window.glimmerdrop.game.engineStorage.writes");
  await command(page, longChains(6) + "seconds 5\n");
  try {
    await page.until("window.glimmerdrop.dump().maps?.[0]?.Stars > 0", 20000, "level 1 won");
  } catch (e) {
    const d = await dump(page);
    throw new Error(`level 1 was not won: ${d.scene} ${JSON.stringify(d.controller)} ${JSON.stringify(d.ads).slice(0, 300)}`);
  }
  const won = await dump(page);
  await page.until(`window.glimmerdrop.game.engineStorage.writes > ${writes}`, 10000, "the data folder written through");
  await go(page);
  await page.until("(window.glimmerdrop.dump() || {}).scene === 'welcome'", 30000, "the menu after the reload");
  await command(page, "level 1\nframes 3\n");  // reads the level list as the level selection does
  const after = await dump(page);
  figure(`after the reload: level 1 has ${after.maps?.[0]?.Stars} stars, best score ${after.maps?.[0]?.HightScore}`);
  expect(after.maps?.[0]?.Stars === won.maps[0].Stars, "the win was lost");
});

await check("a second tab is refused", async () => {
  const second = await openPhonePage();
  await second.send("Page.navigate", { url: origin + "/" });
  await second.until("window.glimmerdrop && window.glimmerdrop.refused", 15000, "the refusal");
  const text = await second.evaluate("document.getElementById('message').textContent");
  figure(`second tab says: ${text}`);
  expect(/another tab/.test(text), "no word of the other tab");
  expect(!(await second.evaluate("!!window.glimmerdrop.game")), "the second tab started a game");
  await second.close();
});

await check("a preference set just before the page is closed is there when it opens again", async () => {
  for (let round = 0; round < 3; ++round) {
    const value = 4100 + round;
    await command(page, `pref pageCloseProbe int ${value}\n`);
    await page.close();  // at once: the page's last events are all the time it has to store it
    page = await openPhonePage();
    await go(page);
    await page.until("(window.glimmerdrop.dump() || {}).scene", 30000, "the game");
    const kept = (await dump(page)).prefs?.pageCloseProbe;
    expect(kept === value, `round ${round + 1}: the preference was ${kept}, not ${value}`);
  }
  figure("a preference set and the page closed at once: kept 3 times of 3");
});

await check("a write the browser refuses for its quota is told, and made by the next write", async () => {
  const save = "window.dispatchEvent(new PageTransitionEvent('pagehide'))";  // the page's save moment
  await page.evaluate(`(() => { window.keptPut = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function () { throw new DOMException("the quota is full", "QuotaExceededError"); }; })()`);
  await command(page, "pref quotaProbe int 1\n");
  await page.evaluate(save);
  const said = await page.until("JSON.stringify(window.glimmerdrop.dump()?.texts).match(/Progress not saved[^\"]*/)?.[0]",
                                10000, "the toast");
  const why = await page.evaluate("window.glimmerdrop.game.engineStorage.refused");
  figure(`quota full: the toast says "${said}"; why: ${why}`);
  expect(/QuotaExceeded/.test(why), `the refusal was not the quota's: ${why}`);
  await page.evaluate("IDBObjectStore.prototype.put = window.keptPut");
  await command(page, "pref quotaProbe2 int 2\n");
  await page.evaluate(save);
  await page.close();
  page = await openPhonePage();
  await go(page);
  await page.until("(window.glimmerdrop.dump() || {}).scene", 30000, "the game");
  const prefs = (await dump(page)).prefs ?? {};
  expect(prefs.quotaProbe === 1 && prefs.quotaProbe2 === 2,
         `after the quota came back: ${prefs.quotaProbe}, ${prefs.quotaProbe2} (1 and 2 were saved)`);
});

await check("where the browser refuses storage the game plays on and says so", async () => {
  await page.close();
  const refused = await openPhonePage();
  // As in a private window that has no IndexedDB: every open of a database fails.
  await refused.send("Page.addScriptToEvaluateOnNewDocument", { source: `(() => {
    const open = () => { const request = {}; setTimeout(() => {
      request.error = new DOMException("storage refused for this test", "InvalidStateError");
      if (request.onerror) request.onerror({ target: request, preventDefault() {} }); }, 0); return request; };
    Object.defineProperty(IDBFactory.prototype, "open", { value: open }); })();` });
  await go(refused);
  // Told as the game shows, over whatever screen it starts on.
  const said = await refused.until("JSON.stringify(window.glimmerdrop.dump()?.texts).match(/Progress not saved[^\"]*/)?.[0]",
                                   15000, "the toast");
  figure(`storage refused: the toast says "${said}"; why: ${await refused.evaluate("window.glimmerdrop.game.engineStorage.refused")}`);
  await refused.until("(window.glimmerdrop.dump() || {}).scene === 'welcome'", 60000, "the menu");
  await command(refused, "level 1\nframes 3\n");
  if ((await dump(refused)).controller?.tutorial) await command(refused, tutorial);
  await command(refused, longChains(2) + "seconds 2\n");
  const score = (await dump(refused)).global.Score;
  figure(`storage refused: level 1 played on, score ${score}`);
  expect(score > 0, "the game did not play on");
  await refused.close();
  page = await openPhonePage();
  await go(page);
});

await check("the page reloads offline through its service worker", async () => {
  await page.until("navigator.serviceWorker.controller !== null || navigator.serviceWorker.ready.then(() => true)", 20000, "the service worker");
  await page.until("caches.keys().then((k) => k.some((n) => n.startsWith('glimmerdrop-')))", 20000, "the offline copy");
  await go(page);  // now under the worker's control
  // Connections the browser keeps open would hold the close up: offline means all of them gone.
  await new Promise((r) => { server.close(r); server.closeAllConnections(); });
  server = null;
  const firstFrame = await go(page);
  figure(`offline reload: first frame ${Math.round(firstFrame)} ms after navigation`);
  await page.until("(window.glimmerdrop.dump() || {}).scene === 'welcome'", 30000, "the menu, offline");
});

await chromium.close();
if (server) server.close();
rmSync(work, { recursive: true, force: true });
console.log(failures ? `${failures} browser check(s) failed` : "all browser checks passed");
process.exit(failures ? 1 : 0);
