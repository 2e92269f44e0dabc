// How long the page takes to its first frame, in headless Chromium on a phone-sized screen: on a first
// visit in a fresh browser (a new profile: nothing cached, no service worker, no stored data, and the
// browser's GPU process still starting), on a reload (the service worker, the stored data and the
// compiled code kept), and on a first visit in a browser already running (the site's storage and the
// browser's cache cleared, its GPU process up):
//   node tests/web/startup.mjs BUILD_DIR [RUNS]
// Prints each run's first frame and where its time went (the loader's marks, from navigation), then the
// medians. A figure for the notes, not a check: the machine's load moves it.
import { serve } from "../../web/serve.mjs";
import { launchChromium } from "./cdp.mjs";

const [buildDir, runsText] = process.argv.slice(2);
if (!buildDir) {
  console.error("usage: node tests/web/startup.mjs BUILD_DIR [RUNS]");
  process.exit(2);
}
const runs = Number(runsText || 5);
const phone = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };
const server = await serve(buildDir, 0);
const origin = `http://127.0.0.1:${server.address().port}`;

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function timeOnePage(page) {
  await page.until("window.glimmerdrop && window.glimmerdrop.game && window.glimmerdrop.game.engineFirstFrame", 30000, "the first frame");
  return page.evaluate(`(() => {
    const marks = {};
    for (const m of performance.getEntriesByType("mark"))
      if (/^(glimmerdrop|engine):/.test(m.name)) marks[m.name.replace(/^[a-z]+:/, "")] = Math.round(m.startTime);
    for (const r of performance.getEntriesByType("resource"))
      if (/glimmerdrop\\.(wasm|data|js)$/.test(r.name)) marks["fetched " + r.name.split("/").pop()] = Math.round(r.responseEnd);
    return { firstFrame: Math.round(window.glimmerdrop.game.engineFirstFrame), marks };
  })()`);
}
async function openPage(chromium) {
  const page = await chromium.newPage();
  await page.send("Page.enable");
  await page.send("Emulation.setDeviceMetricsOverride", phone);
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  return page;
}
function show(kind, i, t) {
  const marks = Object.entries(t.marks).sort((a, b) => a[1] - b[1]).map(([k, v]) => `${k} ${v}`).join(", ");
  console.log(`${kind} ${i + 1}: first frame ${t.firstFrame} ms (${marks})`);
}

const cold = [], reload = [], warm = [];
for (let i = 0; i < runs; ++i) {
  const chromium = await launchChromium();
  try {
    const page = await openPage(chromium);
    await page.send("Page.navigate", { url: origin + "/" });
    const t = await timeOnePage(page);
    cold.push(t.firstFrame);
    show("first visit", i, t);
    // Reloads in the same browser: the service worker and the stored data are there now.
    await new Promise((r) => setTimeout(r, 1500));
    await page.until("navigator.serviceWorker.controller !== null", 20000, "the service worker");
    const again = await page.evaluate("caches.keys().then((k) => k.length)");
    if (!again) console.log("  (no offline copy yet)");
    await page.send("Page.navigate", { url: origin + "/" });
    const r = await timeOnePage(page);
    reload.push(r.firstFrame);
    show("reload", i, r);
    // A first visit again, in this browser: everything the site kept is gone, the browser is warm.
    await page.send("Page.navigate", { url: "about:blank" });
    await page.send("Storage.clearDataForOrigin", { origin, storageTypes: "all" });
    await page.send("Network.enable");
    await page.send("Network.clearBrowserCache");
    await page.send("Page.navigate", { url: origin + "/" });
    const w = await timeOnePage(page);
    warm.push(w.firstFrame);
    show("first visit, warm browser", i, w);
  } finally {
    await chromium.close();
  }
}
server.close();
console.log(`first visit: median ${median(cold)} ms (${Math.min(...cold)}-${Math.max(...cold)}) over ${runs}`);
console.log(`first visit, warm browser: median ${median(warm)} ms (${Math.min(...warm)}-${Math.max(...warm)}) over ${runs}`);
console.log(`reload:      median ${median(reload)} ms (${Math.min(...reload)}-${Math.max(...reload)}) over ${runs}`);
