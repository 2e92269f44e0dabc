// Where the page's time goes in a power cascade of level 1: a sampling profile of the page's thread over
// the cascade, on a phone-sized screen at a CPU throttling RATE, printed as each function's own share and
// the shares with callees, then the game's frames one by one (the main loop's runs, told apart by the
// idle time between them): their spread, and the longest with what they spent their time on. RENDERER
// is what the page is asked for (webgl, software; empty: the page's own choice). A build linked with
// --profiling-funcs names the game's functions:
//   scripts/web-env sh -c "cmake --preset web -B build/web-prof -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs &&
//     cmake --build build/web-prof"
//   node tests/web/profile.mjs build/web-prof 1,4 webgl
import { serve } from "../../web/serve.mjs";
import { launchChromium } from "./cdp.mjs";
import { dragCrosses, openLevel, setPowers, sleep } from "./cascade-frames.mjs";

const [buildDir, rate = "1", renderer = ""] = process.argv.slice(2);
if (!buildDir) {
  console.error("usage: node tests/web/profile.mjs BUILD_DIR [RATE] [RENDERER]");
  process.exit(2);
}
const server = await serve(buildDir, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const chromium = await launchChromium();
const page = await openLevel(chromium, origin, renderer);
// RATE may list cascades played before the profiled one (1,4: a cascade at 1x, then the profiled at 4x),
// as the page's own figures play them (tests/web/browser.mjs).
const rates = rate.split(",").map(Number);
console.log(`drawn with ${await page.evaluate("window.glimmerdrop.game.ctx ? 'WebGL' : 'the software renderer'")}, at ${rates.join("x, then ")}x`);
for (const before of rates.slice(0, -1)) {
  await setPowers(page, before);
  await dragCrosses(page);
  await sleep(2500);
}
await setPowers(page, rates.at(-1));
await page.send("Profiler.enable");
await page.send("Profiler.setSamplingInterval", { interval: 200 });
await page.send("Profiler.start");
await dragCrosses(page);
await sleep(2000);
const { profile } = await page.send("Profiler.stop");
await chromium.close();
server.close();

const byId = new Map(profile.nodes.map((n) => [n.id, n]));
const parent = new Map();
for (const n of profile.nodes) for (const child of n.children || []) parent.set(child, n.id);
const nameOf = (id) => byId.get(id).callFrame.functionName || "(anonymous)";
const stackOf = (id) => { const names = []; for (let at = id; at !== undefined; at = parent.get(at)) names.push(nameOf(at)); return names; };
const share = (count, total) => (100 * count / total).toFixed(1).padStart(5) + "%  ";
const tally = (ids) => {
  const self = new Map(), inclusive = new Map();
  for (const id of ids) {
    self.set(nameOf(id), (self.get(nameOf(id)) || 0) + 1);
    for (const name of new Set(stackOf(id))) inclusive.set(name, (inclusive.get(name) || 0) + 1);
  }
  const top = (m, n) => [...m].sort((a, b) => b[1] - a[1]).slice(0, n);
  return { self, inclusive, top };
};

const all = tally(profile.samples);
console.log("--- own time");
for (const [name, count] of all.top(all.self, 30)) console.log(share(count, profile.samples.length) + name);
console.log("--- with callees");
for (const [name, count] of all.top(all.inclusive, 45)) console.log(share(count, profile.samples.length) + name);

// The game's frames: samples under the main loop's runs, a new frame after a gap of 2 ms without one.
const frames = [];
let at = profile.startTime;
for (let i = 0; i < profile.samples.length; ++i) {
  at += profile.timeDeltas[i];
  if (!stackOf(profile.samples[i]).includes("runIter")) continue;
  const last = frames.at(-1);
  if (last && at - last.end <= 2000) { last.end = at; last.samples.push(profile.samples[i]); }
  else frames.push({ start: at, end: at, samples: [profile.samples[i]] });
}
const ms = (f) => (f.end - f.start) / 1000 + 0.2;
const sorted = frames.map(ms).sort((a, b) => a - b);
const q = (p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))]?.toFixed(1);
console.log(`--- ${frames.length} frames of the game's main loop: work median ${q(0.5)}, p90 ${q(0.9)}, max ${q(1)} ms`);
for (const f of [...frames].sort((a, b) => ms(b) - ms(a)).slice(0, 6)) {
  const t = tally(f.samples);
  const own = t.top(t.self, 6).map(([name, count]) => `${name} ${Math.round(100 * count / f.samples.length)}%`).join(", ");
  console.log(`${ms(f).toFixed(1)} ms at ${((f.start - profile.startTime) / 1000).toFixed(0)} ms: ${own}`);
}
process.exit(0);
