// Where the page's time goes in a power cascade of level 1: a sampling profile of the page's thread over
// the cascade, on a phone-sized screen at a CPU throttling RATE, printed as each function's own share and
// the shares with callees. A build linked with --profiling-funcs names the game's functions:
//   scripts/web-env sh -c "cmake --preset web -B build/web-prof -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs &&
//     cmake --build build/web-prof"
//   node tests/web/profile.mjs build/web-prof 4
import { serve } from "../../web/serve.mjs";
import { launchChromium } from "./cdp.mjs";
import { writeFileSync } from "node:fs";
const [buildDir, rate = "1"] = process.argv.slice(2);
if (!buildDir) {
  console.error("usage: node tests/web/profile.mjs BUILD_DIR [RATE]");
  process.exit(2);
}
const phone = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const server = await serve(buildDir, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const chromium = await launchChromium();
const page = await chromium.newPage();
await page.send("Runtime.enable"); await page.send("Page.enable");
await page.send("Emulation.setDeviceMetricsOverride", phone);
await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
await page.send("Storage.clearDataForOrigin", { origin, storageTypes: "indexeddb,service_workers,cache_storage,local_storage,cookies" });
await page.send("Page.navigate", { url: origin + "/" });
await page.until("window.glimmerdrop && window.glimmerdrop.game && window.glimmerdrop.game.engineFirstFrame", 30000, "first frame");
await page.until("(window.glimmerdrop.dump() || {}).menu?.shown?.includes('mainMenuScreen')", 60000, "menu");
const command = (l) => page.evaluate(`window.glimmerdrop.command(${JSON.stringify(l)})`);
const tutorial = "click TutorialNext\nframes 1\nclick TutorialNext\nframes 1\nclick TutorialNext\nframes 1\nclick TutorialPlay\nframes 2\n";
await command("level 1\nframes 3\n" + tutorial);
await command("seconds 2\n");
const powerBoard = Array.from({ length: 49 }, (_, i) => `set-piece ${i % 7} ${Math.floor(i / 7)} ${1 + (i % 3)} ${1 + (i % 3)}\n`).join("") +
  "set-piece 0 0 4 3\nset-piece 1 0 4 3\nset-piece 2 0 4 3\nframes 1\n";
await sleep(2000);
await page.send("Emulation.setCPUThrottlingRate", { rate: Number(rate) });
await command(powerBoard);
await sleep(1500);
const pts = [];
for (const c of [0, 1, 2]) { const p = await page.evaluate(`window.glimmerdrop.piecePoint(${c}, 0)`); pts.push({ x: p.x / 3, y: p.y / 3 }); }
const touch = (type, p) => page.send("Input.dispatchTouchEvent", { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
await page.send("Profiler.enable"); await page.send("Profiler.setSamplingInterval", { interval: 200 });
await page.send("Profiler.start");
await touch("touchStart", pts[0]); await sleep(50);
for (let i = 1; i < 3; ++i) for (let k = 1; k <= 4; ++k) { const a = pts[i - 1], b = pts[i]; await touch("touchMove", { x: a.x + (b.x - a.x) * k / 4, y: a.y + (b.y - a.y) * k / 4 }); await sleep(20); }
await sleep(50); await touch("touchEnd");
await sleep(2000);
const { profile } = await page.send("Profiler.stop");
const self = new Map(); const byId = new Map(profile.nodes.map((n) => [n.id, n]));
const counts = new Map(); for (const s of profile.samples) counts.set(s, (counts.get(s) || 0) + 1);
let total = 0;
for (const [id, c] of counts) { const n = byId.get(id); const name = n.callFrame.functionName || "(anon)"; self.set(name, (self.get(name) || 0) + c); total += c; }
const top = [...self].sort((a, b) => b[1] - a[1]).slice(0, 30);
for (const [n, c] of top) console.log((100 * c / total).toFixed(1).padStart(5) + "%  " + n);
// inclusive
const parent = new Map(); for (const n of profile.nodes) for (const ch of n.children || []) parent.set(ch, n.id);
const incl = new Map();
for (const [id, c] of counts) { const seen = new Set(); let cur = id; while (cur !== undefined) { const name = byId.get(cur).callFrame.functionName || "(anon)"; if (!seen.has(name)) { seen.add(name); incl.set(name, (incl.get(name) || 0) + c); } cur = parent.get(cur); } }
console.log("--- inclusive"); for (const [n, c] of [...incl].sort((a, b) => b[1] - a[1]).slice(0, 45)) console.log((100 * c / total).toFixed(1).padStart(5) + "%  " + n);
await chromium.close?.(); server.close(); process.exit(0);
