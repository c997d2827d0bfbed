// The page's test harness: serves build-web/web on the loopback address and drives Debian's
// Chromium (found on PATH, or PF_CHROMIUM) headless through playwright-core, with a new empty
// profile each time. Touches go in through the DevTools protocol's touch events, as a phone's
// fingers would; positions are given in the game's design points (640 x 960, origin bottom left).
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { startServer } from "../../web/serve.mjs";

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const PAGE_DIR = process.env.PF_WEB_DIR || join(ROOT, "build-web/web");

export function findChromium() {
  if (process.env.PF_CHROMIUM) return process.env.PF_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // next name
    }
  }
  throw new Error("no chromium on PATH (apt-get install chromium, or set PF_CHROMIUM)");
}

// The flags for a quiet headless Chromium on a machine without a network, WebGL on SwiftShader,
// and the sound's autoplay rule of a site the user has not played with yet.
export const CHROMIUM_FLAGS = [
  "--headless",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  "--autoplay-policy=user-gesture-required",
];

export class Session {
  // serviceWorkers: "block" keeps the offline copy out of the way of a test that routes requests.
  static async open({ viewport = { width: 640, height: 960 }, deviceScaleFactor = 1, hasTouch = true,
    serviceWorkers = "allow" } = {}) {
    const s = new Session();
    s.server = await startServer({ rootDir: PAGE_DIR, listenPort: 0 });
    s.base = `http://127.0.0.1:${s.server.address().port}/`;
    s.profile = mkdtempSync(join(tmpdir(), "plankfall-web-profile-"));
    s.context = await chromium.launchPersistentContext(s.profile, {
      executablePath: findChromium(),
      headless: true,
      // Chromium's sandbox cannot start as root; playwright then turns it off.
      chromiumSandbox: process.getuid?.() !== 0,
      args: CHROMIUM_FLAGS,
      viewport,
      deviceScaleFactor,
      hasTouch,
      isMobile: false,
      serviceWorkers,
    });
    s.page = s.context.pages()[0] || (await s.context.newPage());
    s.logs = [];
    s.page.on("console", (m) => s.logs.push(m.text()));
    s.page.on("pageerror", (e) => s.logs.push(`pageerror: ${e.message}`));
    s.cdp = await s.context.newCDPSession(s.page);
    return s;
  }

  async close() {
    await this.context?.close();
    await new Promise((r) => this.server.close(r));
    rmSync(this.profile, { recursive: true, force: true });
  }

  // Opens the page with the given URL parameters and waits for its first frame (or its refusal
  // to start), then for the second data package (touches wait for it) unless `allData` is false.
  async load(query = "", { allData = true } = {}) {
    await this.page.goto(this.base + (query ? `?${query}` : ""));
    await this.waitFor(() => window.Module && (Module.pfFirstFrameAt > 0 || Module.pfExitStatus !== undefined),
      60000, "the first frame");
    if (allData) await this.waitForAllData();
  }

  async reload() {
    await this.page.reload();
    await this.waitFor(() => window.Module && Module.pfFirstFrameAt > 0, 60000, "the first frame after reload");
    await this.waitForAllData();
  }

  waitForAllData() {
    return this.waitFor(() => Module.pfAllData === true || Module.pfExitStatus !== undefined, 60000,
      "the second data package");
  }

  async waitFor(fn, timeout, what, arg) {
    try {
      await this.page.waitForFunction(fn, arg, { timeout, polling: 50 });
    } catch (e) {
      throw new Error(`waiting for ${what}: ${e.message.split("\n")[0]}\n--- page log (last 30) ---\n${this.logs.slice(-30).join("\n")}`);
    }
  }

  state() {
    return this.page.evaluate(() => Module._pf_web_screen_state());
  }
  level() {
    return this.page.evaluate(() => Module._pf_web_level());
  }
  coins() {
    return this.page.evaluate(() => Module._pf_web_coins());
  }
  // The level in play's hint cuts in design points, [[x1, y1, x2, y2], ...].
  hintCuts() {
    return this.page.evaluate(() => {
      const ptr = Module._pf_web_hint_cuts();
      const text = Module.UTF8ToString(ptr);
      Module._free(ptr);
      return text ? text.split(";").map((c) => c.split(",").map(Number)) : [];
    });
  }
  waitForState(code, timeout = 30000) {
    return this.waitFor((c) => Module._pf_web_screen_state && Module._pf_web_screen_state() === c, timeout,
      `screen state ${code}`, code);
  }

  // Design point to CSS pixels of the page, by the viewport rule (cover, or pillarboxed when wider
  // than 3:4), as the engine applies it.
  async toPage(x, y) {
    const { w, h } = await this.page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
    let scale = Math.max(w / 640, h / 960);
    if (w / h > 3 / 4) scale = h / 960;
    return { x: w / 2 + (x - 320) * scale, y: h / 2 - (y - 480) * scale };
  }

  async touch(type, x, y) {
    const p = await this.toPage(x, y);
    await this.cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: type === "touchEnd" ? [] : [{ x: p.x, y: p.y, id: 1 }],
    });
  }

  async tap(x, y) {
    await this.touch("touchStart", x, y);
    await this.page.waitForTimeout(60);
    await this.touch("touchEnd", x, y);
  }

  // A finger from one design point to another over `steps` moves, about a frame apart.
  async swipe(x1, y1, x2, y2, steps = 12) {
    await this.touch("touchStart", x1, y1);
    for (let i = 1; i <= steps; ++i) {
      await this.page.waitForTimeout(17);
      await this.touch("touchMove", x1 + ((x2 - x1) * i) / steps, y1 + ((y2 - y1) * i) / steps);
    }
    await this.touch("touchEnd", x2, y2);
  }

  // Error lines of the engine ("E/...") and uncaught page errors.
  errors() {
    return this.logs.filter((l) => /(^|\s)E\/|pageerror:/.test(l));
  }
}
