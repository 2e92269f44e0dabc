// A power cascade of level 1 frame by frame, on a phone-sized screen, at CPU throttling rates:
//   node tests/web/cascade-frames.mjs BUILD_DIR [RENDERER] [RATES] [ROUNDS]
// RENDERER is what the page is asked for (webgl, software; empty: the page's own choice), RATES a comma
// list (1,4), ROUNDS the cascades played at each rate, each the first of a fresh page. For each cascade it prints the frame rate, the
// page's thread's busy share, the spread of the intervals between the page's animation frames and of
// the game's own work in each (the main loop's callback), and the longest frames with their times from
// the first touch. A measurement, not a check: frame times belong to the machine as much as to the game.
// The page set-up and the cascade are exported for tests/web/profile.mjs.
import { pathToFileURL } from "node:url";
import { serve } from "../../web/serve.mjs";
import { launchChromium } from "./cdp.mjs";
import { touchDrag } from "./touch.mjs";

export const phone = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const tutorial = "click TutorialNext\nframes 1\nclick TutorialNext\nframes 1\nclick TutorialNext\nframes 1\nclick TutorialPlay\nframes 2\n";
// A board of power pieces, three crosses of one colour along the bottom row to set them off.
const powerBoard = Array.from({ length: 49 }, (_, i) => `set-piece ${i % 7} ${Math.floor(i / 7)} ${1 + (i % 3)} ${1 + (i % 3)}\n`).join("") +
  "set-piece 0 0 4 3\nset-piece 1 0 4 3\nset-piece 2 0 4 3\nframes 1\n";

// Every animation-frame callback of the page timed (the game's main loop is one of them), from the
// document's start: [start, milliseconds] pairs while `window.frameLog` is an array.
const timeAnimationFrames = `(() => {
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((t) => {
    const log = window.frameLog, start = performance.now();
    try { callback(t); } finally { if (log) log.push(start, performance.now() - start); }
  });
})();`;

export async function command(page, lines) {
  const out = await page.evaluate(`window.glimmerdrop.command(${JSON.stringify(lines)})`);
  if (out.startsWith("failed")) throw new Error(`${lines.slice(0, 60)}…: ${out}`);
  return out;
}

// A fresh page (storage cleared) at level 1, past its tutorial, asking for `renderer` if one is named.
export async function openLevel(chromium, origin, renderer = "") {
  const page = await chromium.newPage();
  await page.send("Runtime.enable");
  await page.send("Page.enable");
  await page.send("Emulation.setDeviceMetricsOverride", phone);
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  await page.send("Page.addScriptToEvaluateOnNewDocument", { source: timeAnimationFrames });
  await page.send("Storage.clearDataForOrigin",
                  { origin, storageTypes: "indexeddb,service_workers,cache_storage,local_storage,cookies" });
  await page.send("Page.navigate", { url: origin + "/" + (renderer ? `?renderer=${renderer}` : "") });
  await page.until("window.glimmerdrop && window.glimmerdrop.game && window.glimmerdrop.game.engineFirstFrame", 30000, "first frame");
  await page.until("(window.glimmerdrop.dump() || {}).menu?.shown?.includes('mainMenuScreen')", 60000, "menu");
  await command(page, "level 1\nframes 3\n" + tutorial);
  return page;
}

// At a CPU throttled to `rate`: the powers set on the board and a player's moment to look at them (the
// level makes their bursts' art in that moment, as in play).
export async function setPowers(page, rate) {
  await page.send("Emulation.setCPUThrottlingRate", { rate });
  await command(page, "seconds 2\n");  // the pieces cleared before are back
  await command(page, powerBoard);
  await sleep(1500);
}

// The chain along the bottom row's three crosses, dragged with touch events at the screen's pace.
export async function dragCrosses(page) {
  await touchDrag(page, [[0, 0], [1, 0], [2, 0]], phone.deviceScaleFactor);
}

async function threadBusy(page) {
  await page.send("Performance.enable");
  const m = Object.fromEntries((await page.send("Performance.getMetrics")).metrics.map((x) => [x.name, x.value]));
  return { task: m.TaskDuration, script: m.ScriptDuration, wall: m.Timestamp };
}

const quantile = (sorted, q) => sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : NaN;
const spread = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return `median ${quantile(s, 0.5).toFixed(1)}, p90 ${quantile(s, 0.9).toFixed(1)}, max ${(s.at(-1) ?? NaN).toFixed(1)} ms`;
};

// One cascade at `rate`, traced from the first touch for `ms`: what it prints and its figures.
export async function traceCascade(page, rate, ms = 2500) {
  await setPowers(page, rate);
  const before = (await page.evaluate("window.glimmerdrop.dump()")).global.Score;
  const busy0 = await threadBusy(page);
  await page.evaluate("window.frameLog = []; window.frameLogFrom = performance.now()");
  const dragged = dragCrosses(page);
  await sleep(ms);
  await dragged;
  const { log, from } = await page.evaluate("(() => { const l = window.frameLog; window.frameLog = null; return { log: l, from: window.frameLogFrom }; })()");
  const busy1 = await threadBusy(page);
  await page.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  const scored = (await page.evaluate("window.glimmerdrop.dump()")).global.Score - before;
  // The game's frames are the callbacks that did work; their starts give the intervals between frames.
  const frames = [];
  for (let i = 0; i < log.length; i += 2) if (log[i + 1] > 0.05) frames.push({ at: log[i] - from, work: log[i + 1] });
  const intervals = frames.slice(1).map((f, i) => ({ at: f.at, gap: f.at - frames[i].at, work: frames[i].work }));
  const span = frames.length > 1 ? frames.at(-1).at - frames[0].at : NaN;
  const fps = (frames.length - 1) * 1000 / span;
  const wall = busy1.wall - busy0.wall;
  const figures = { fps, task: (busy1.task - busy0.task) / wall, script: (busy1.script - busy0.script) / wall, scored,
                    over20: intervals.filter((x) => x.gap > 20).length };
  const longest = [...intervals].sort((a, b) => b.gap - a.gap).slice(0, 6)
    .map((x) => `${x.gap.toFixed(0)} ms at ${x.at.toFixed(0)} (the frame before worked ${x.work.toFixed(1)})`).join("; ");
  const text = `${rate}x: ${fps.toFixed(1)} fps, busy ${Math.round(100 * figures.task)}% script ${Math.round(100 * figures.script)}%, ` +
    `scored ${scored}; intervals ${spread(intervals.map((x) => x.gap))}, ${figures.over20} over 20 ms; ` +
    `game's work a frame ${spread(frames.map((f) => f.work))}\n     longest: ${longest}`;
  return { text, figures };
}

async function main() {
  const [buildDir, renderer = "", rates = "1,4", rounds = "3"] = process.argv.slice(2);
  if (!buildDir) {
    console.error("usage: node tests/web/cascade-frames.mjs BUILD_DIR [RENDERER] [RATES] [ROUNDS]");
    process.exit(2);
  }
  const server = await serve(buildDir, 0);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const chromium = await launchChromium();
  const summary = new Map();
  // Each cascade is a fresh page's first, so none ends the level (a second one wins level 1, and the
  // end screen's entrance is not the cascade's).
  for (let round = 0; round < Number(rounds); ++round) {
    for (const rate of rates.split(",").map(Number)) {
      const page = await openLevel(chromium, origin, renderer);
      if (!summary.size) console.log(`drawn with ${await page.evaluate("window.glimmerdrop.game.ctx ? 'WebGL' : 'the software renderer'")}`);
      const { text, figures } = await traceCascade(page, rate);
      console.log(text);
      if (!summary.has(rate)) summary.set(rate, []);
      summary.get(rate).push(figures);
      await page.close();
    }
  }
  for (const [rate, runs] of summary) {
    const med = (key) => quantile(runs.map((r) => r[key]).sort((a, b) => a - b), 0.5);
    const range = (key) => `${Math.min(...runs.map((r) => r[key])).toFixed(1)}–${Math.max(...runs.map((r) => r[key])).toFixed(1)}`;
    console.log(`median at ${rate}x over ${runs.length}: cascade ${med("fps").toFixed(1)} fps (${range("fps")}), ` +
                `busy ${Math.round(100 * med("task"))}%, script ${Math.round(100 * med("script"))}%, ${med("over20")} intervals over 20 ms`);
  }
  await chromium.close();
  server.close();
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) await main();
