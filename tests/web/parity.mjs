// The node build plays the driver's seeded scripts as the desktop binary does: the same dumps, line for
// line, each run in a data folder of its own (a second run reading back what the first wrote). The one
// thing told apart is why a download failed: neither has a network here, and curl words it its own way
// ("Couldn't resolve host name") where the node build has none at all.
//   node tests/web/parity.mjs DESKTOP_BINARY NODE_BUILD_JS
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { cases } from "./scripts.mjs";

const [desktop, nodeBuild] = process.argv.slice(2);
if (!desktop || !nodeBuild) {
  console.error("usage: node tests/web/parity.mjs DESKTOP_BINARY NODE_BUILD_JS");
  process.exit(2);
}

function play(command, args, script, dataDir, env) {
  const run = spawnSync(command, [...args, "--headless", "--script", "-", "--data-dir", dataDir], {
    input: script, encoding: "utf8", env: { ...process.env, ...env }, maxBuffer: 256 << 20, timeout: 300_000,
  });
  return { status: run.status, out: run.stdout ?? "", err: (run.stderr ?? "") + (run.error ? String(run.error) : "") };
}

let failed = 0;
for (const c of cases) {
  const folders = [mkdtempSync(join(tmpdir(), "gd-desk-")), mkdtempSync(join(tmpdir(), "gd-node-"))];
  try {
    const steps = [c, ...(c.then ? [c.then] : [])];
    for (const [i, step] of steps.entries()) {
      const started = Date.now();
      const a = play(desktop, step.args, step.script, folders[0], c.env);
      const desktopMs = Date.now() - started;
      const b = play(process.execPath, [nodeBuild, ...step.args], step.script, folders[1], c.env);
      const nodeMs = Date.now() - started - desktopMs;
      const label = `${c.name}${i ? " (second run)" : ""}`;
      const problems = [];
      if (a.status !== 0) problems.push(`desktop exit ${a.status}: ${a.err.slice(-800)}`);
      if (b.status !== 0) problems.push(`node exit ${b.status}: ${b.err.slice(-800)}`);
      const same = (text) => text.trim().split("\n").map((l) => l.replace(/(download of [^"]* failed: )[^"]*/g, "$1…"));
      const la = same(a.out), lb = same(b.out);
      if (!a.out.trim()) problems.push("the desktop printed no dump");
      if (la.length !== lb.length) problems.push(`${la.length} dumps on the desktop, ${lb.length} under node`);
      for (let k = 0; k < Math.min(la.length, lb.length); ++k) {
        if (la[k] === lb[k]) continue;
        let at = 0;
        while (la[k][at] === lb[k][at]) ++at;
        problems.push(`dump ${k + 1} differs at character ${at}:\n  desktop …${la[k].slice(Math.max(0, at - 80), at + 80)}\n` +
          `  node    …${lb[k].slice(Math.max(0, at - 80), at + 80)}`);
      }
      if (step.check && problems.length === 0) problems.push(...step.check(la));
      if (problems.length) {
        ++failed;
        console.log(`FAIL ${label}\n  ${problems.join("\n  ")}`);
      } else {
        console.log(`ok   ${label}: ${la.length} dumps equal (desktop ${desktopMs} ms, node ${nodeMs} ms)`);
      }
    }
  } finally {
    for (const f of folders) rmSync(f, { recursive: true, force: true });
  }
}
process.exit(failed ? 1 : 0);
