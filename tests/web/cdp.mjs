// Headless Chromium (Debian's) driven over the DevTools protocol: start it, open pages, send commands.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import WebSocket from "ws";

export async function launchChromium() {
  const profile = mkdtempSync(join(tmpdir(), "gd-chromium-"));
  const args = [
    "--headless=new", "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--disable-quic", `--user-data-dir=${profile}`, "--remote-debugging-port=0",
    // WebGL without a GPU: the software one, as on a machine like this.
    "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist",
    "about:blank",
  ];
  // Chromium's sandbox refuses to start as root; elsewhere it stays on.
  if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
  const child = spawn(process.env.CHROMIUM || "chromium", args, { stdio: ["ignore", "ignore", "pipe"] });
  const address = await new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error("chromium did not start:\n" + text)), 30000);
    child.stderr.on("data", (d) => {
      text += d;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    child.on("exit", (code) => { clearTimeout(timer); reject(new Error(`chromium ended (${code}):\n${text}`)); });
  });
  const browser = await Connection.open(address);
  return {
    browser,
    async close() {
      try { await browser.send("Browser.close"); } catch {}
      await new Promise((r) => { if (child.exitCode !== null) r(); else { child.on("exit", r); setTimeout(() => { child.kill("SIGKILL"); r(); }, 5000); } });
      rmSync(profile, { recursive: true, force: true });
    },
    // A new tab, attached: its session's send() and events.
    async newPage(url = "about:blank") {
      const { targetId } = await browser.send("Target.createTarget", { url });
      const { sessionId } = await browser.send("Target.attachToTarget", { targetId, flatten: true });
      return new Page(browser, sessionId, targetId);
    },
  };
}

class Connection {
  static open(address) {
    return new Promise((resolve, reject) => {
      const ws = new WebSocket(address, { perMessageDeflate: false, maxPayload: 1 << 30 });
      ws.on("open", () => resolve(new Connection(ws)));
      ws.on("error", reject);
    });
  }
  constructor(ws) {
    this.ws = ws;
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    ws.on("message", (data) => {
      const m = JSON.parse(data);
      if (m.id && this.waiting.has(m.id)) {
        const { resolve, reject, method } = this.waiting.get(m.id);
        this.waiting.delete(m.id);
        if (m.error) reject(new Error(`${method}: ${m.error.message}`));
        else resolve(m.result);
      } else if (m.method) {
        for (const l of this.listeners) l(m);
      }
    });
  }
  send(method, params = {}, sessionId) {
    const id = this.next++;
    this.ws.send(JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) }));
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject, method }));
  }
}

export class Page {
  constructor(connection, sessionId, targetId) {
    this.connection = connection;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.console = [];
    connection.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === "Runtime.consoleAPICalled")
        this.console.push(m.params.args.map((a) => a.value ?? a.description ?? "").join(" "));
      if (m.method === "Runtime.exceptionThrown") this.console.push("exception: " + JSON.stringify(m.params.exceptionDetails).slice(0, 600));
    });
  }
  send(method, params) { return this.connection.send(method, params, this.sessionId); }
  async evaluate(expression) {
    const r = await this.send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`${expression.slice(0, 80)}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    return r.result.value;
  }
  // Waits for `expression` to be truthy; its value.
  async until(expression, ms = 20000, what = expression) {
    const end = Date.now() + ms;
    for (;;) {
      let value;
      try { value = await this.evaluate(expression); } catch { value = undefined; }
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}\n  console: ${this.console.slice(-12).join("\n    ")}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  async close() { await this.connection.send("Target.closeTarget", { targetId: this.targetId }); }
}
