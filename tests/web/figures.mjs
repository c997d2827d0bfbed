// The web build's figures beside the desktop build's, in one run (after scripts/web --no-serve):
// start to first frame, frame times of the main menu and of level 78 (the heaviest board) at
// 640 x 960, and the bytes sent for the first screen and for the whole game.
//
//   node tests/web/figures.mjs [--desktop-build DIR] [--seconds S]
//
// Desktop: build/apps/plankfall headless (Mesa's software GL, every frame finished), frame time as
// the difference of two fixed-step runs divided by their frame difference. Web: Chromium headless
// with SwiftShader's WebGL; "pace" is the mean interval of the page's animation frames (the real
// frame time, capped by 60 Hz), "main" the main thread's time in the game's frame.
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ROOT, Session } from "./harness.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const DESKTOP = option("--desktop-build", join(ROOT, "build"));
const SECONDS = Number(option("--seconds", "5"));

function desktopRun(extra, frames) {
  const dir = mkdtempSync(join(tmpdir(), "plankfall-figures-"));
  try {
    const start = process.hrtime.bigint();
    // The host's own lines (first frame) go to stderr.
    const run = spawnSync(join(DESKTOP, "apps/plankfall"),
      ["--headless", "--mute", "--verbose", "--save-dir", dir, "--frames", String(frames), ...extra],
      { env: { ...process.env, SDL_VIDEODRIVER: "offscreen" }, encoding: "utf8", maxBuffer: 64 << 20 });
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    return { ms: run.status === 0 ? ms : NaN, out: `${run.stdout}${run.stderr}` };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The best of three runs after one that warms the file cache.
function desktopFirstFrame() {
  desktopRun([], 1);
  const runs = [];
  for (let i = 0; i < 3; ++i) {
    const m = /first frame drawn ([\d.]+) ms/.exec(desktopRun([], 1).out);
    if (m) runs.push(Number(m[1]));
  }
  return Math.min(...runs);
}

// Mean ms per frame between frame `from` and frame `to` of a fixed-step run.
function desktopFrameMs(extra, from, to) {
  const a = Math.min(desktopRun(extra, from).ms, desktopRun(extra, from).ms);
  const b = Math.min(desktopRun(extra, to).ms, desktopRun(extra, to).ms);
  return (b - a) / (to - from);
}

async function webFrames(s) {
  await s.page.evaluate(() => Module._pf_web_frame_ms());
  const pace = await s.page.evaluate(
    (seconds) =>
      new Promise((resolve) => {
        const times = [];
        const end = performance.now() + seconds * 1000;
        const tick = (t) => {
          times.push(t);
          if (t < end) requestAnimationFrame(tick);
          else resolve(times);
        };
        requestAnimationFrame(tick);
      }),
    SECONDS);
  const gaps = pace.slice(1).map((t, i) => t - pace[i]).sort((x, y) => x - y);
  const mean = gaps.reduce((x, y) => x + y, 0) / gaps.length;
  const p95 = gaps[Math.floor(gaps.length * 0.95)];
  const main = await s.page.evaluate(() => Module._pf_web_frame_ms());
  return { mean, p95, main };
}

const fmt = (v, digits = 1) => (Number.isFinite(v) ? v.toFixed(digits) : "n/a");
const mb = (bytes) => (bytes / 1048576).toFixed(2);

const rows = [];
// --- first frame --------------------------------------------------------------------------------
const desktopFirst = desktopFirstFrame();
let s = await Session.open();
let coldFirst, coldBytes, warmFirst, allBytes;
try {
  await s.load("", { allData: false });
  coldFirst = await s.page.evaluate(() => Module.pfFirstFrameAt);
  coldBytes = s.server.bytesSent;
  await s.waitForAllData();
  await s.page.evaluate(() => navigator.serviceWorker.ready);
  await s.page.waitForTimeout(1000);
  allBytes = s.server.bytesSent;
  await s.reload();
  warmFirst = await s.page.evaluate(() => Module.pfFirstFrameAt);
} finally {
  await s.close();
}
rows.push(["first frame after start (ms)", fmt(desktopFirst, 0), `${fmt(coldFirst, 0)} (first visit), ${fmt(warmFirst, 0)} (again, kept files)`]);

// --- frame times --------------------------------------------------------------------------------
const desktopMenu = desktopFrameMs([], 560, 860);
const desktopLevel = desktopFrameMs(["--level", "78"], 120, 720);
s = await Session.open();
let menu, level;
try {
  await s.load();
  await s.waitForState(200, 40000);
  await s.page.waitForTimeout(1000);
  menu = await webFrames(s);
  await s.page.goto(s.base + "?level=78&mute");
  await s.waitFor(() => window.Module && Module.pfFirstFrameAt > 0, 60000, "level 78");
  await s.page.waitForTimeout(2000);
  level = await webFrames(s);
} finally {
  await s.close();
}
rows.push(["main menu frame (ms)", fmt(desktopMenu, 2), `pace ${fmt(menu.mean, 2)} (p95 ${fmt(menu.p95, 2)}), main ${fmt(menu.main, 2)}`]);
rows.push(["level 78 frame (ms)", fmt(desktopLevel, 2), `pace ${fmt(level.mean, 2)} (p95 ${fmt(level.p95, 2)}), main ${fmt(level.main, 2)}`]);
rows.push(["bytes, first screen (MB, gzip)", "-", mb(coldBytes)]);
rows.push(["bytes, whole game (MB, gzip)", "-", `${mb(allBytes)} (with the offline copy's revalidation)`]);

const width = Math.max(...rows.map((r) => r[0].length));
console.log(`${"figure".padEnd(width)}  ${"desktop".padEnd(8)}  web (headless Chromium, SwiftShader)`);
for (const [name, d, w] of rows) console.log(`${name.padEnd(width)}  ${String(d).padEnd(8)}  ${w}`);
