// The game as a web page in headless Chromium: from the logo to a won level by touch, a kept win
// after a reload, the first frame against the desktop's, sound after the first touch and silence
// when hidden, the script parameter, a browser without storage, the canvas on phone and desktop
// shapes. Run by scripts/test after scripts/web --no-serve (node --test tests/web/).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { PAGE_DIR, ROOT, Session } from "./harness.mjs";

const DESKTOP = process.env.PF_DESKTOP_BUILD || join(ROOT, "build");
const SHOTS = process.env.PF_WEB_SHOTS || join(ROOT, "build-web/screens");
const MENU = 200, ZONES = 300, LEVELS = 400, GAME = 500, COMPLETE = 600, PAUSE = 800, POWER_PANEL = 2200;

before(() => {
  assert.ok(existsSync(join(PAGE_DIR, "plankfall.wasm")), `no web build in ${PAGE_DIR}: run scripts/web --no-serve`);
  mkdirSync(SHOTS, { recursive: true });
});

describe("a new player by touch", () => {
  let s;
  before(async () => {
    s = await Session.open();
  });
  after(async () => s?.close());

  test("the logo hands over to the main menu", async () => {
    await s.load();
    await s.waitForState(MENU, 40000);
    await s.page.screenshot({ path: join(SHOTS, "menu.png") });
  });

  test("level 1 is won by its tutorial cut and the level-complete screen shows", async () => {
    const coinsBefore = await s.coins();
    await s.tap(320, 560); // play
    await s.waitForState(ZONES);
    await s.waitForState(LEVELS);
    await s.page.waitForTimeout(700);
    await s.tap(88, 780); // level 1
    await s.waitForState(GAME);
    assert.equal(await s.level(), 1);
    await s.page.waitForTimeout(1000);
    await s.swipe(226, 584, 414, 356);
    await s.page.waitForTimeout(1500);
    await s.tap(320, 480); // "tap to continue"
    await s.waitForState(COMPLETE, 20000);
    await s.page.waitForTimeout(1500);
    await s.page.screenshot({ path: join(SHOTS, "level-complete.png") });
    assert.ok((await s.coins()) > coinsBefore, "the win paid coins");
    s.coinsAfterWin = await s.coins();
  });

  test("a reload keeps the win and the coins", async () => {
    assert.ok(s.coinsAfterWin, "needs the won level");
    await s.waitFor(() => Module.pfSyncs > 0 && Module.pfStoreIdle(), 10000, "the store copied to IndexedDB");
    await s.reload();
    await s.waitForState(MENU, 40000);
    assert.equal(await s.coins(), s.coinsAfterWin);
    // Level 2 opens only after level 1 was won.
    await s.tap(320, 560);
    await s.waitForState(LEVELS, 20000);
    await s.page.waitForTimeout(700);
    await s.tap(204, 780); // level 2
    await s.waitForState(GAME);
    assert.equal(await s.level(), 2);
    assert.deepEqual(s.errors(), []);
  });

  test("levels 2 and 3 are won by their hint cuts, one after the other", async () => {
    assert.equal(await s.level(), 2, "needs level 2 open");
    for (const level of [2, 3]) {
      await s.page.waitForTimeout(1000);
      const cuts = await s.hintCuts();
      assert.ok(cuts.length > 0, `level ${level} has hint cuts`);
      for (const [i, c] of cuts.entries()) {
        // Each cut once the board has settled, as the hint replay waits.
        if (i > 0) await s.page.waitForTimeout(4000);
        await s.swipe(c[0], c[1], c[2], c[3]);
      }
      await s.waitForState(COMPLETE, 20000);
      await s.page.waitForTimeout(1500);
      if (level === 2) {
        await s.tap(515, 250); // next
        // Level 3 brings the Hint: its introduction opens the power-up panel at once, and the
        // power button closes it again.
        await s.waitForState(POWER_PANEL, 20000);
        assert.equal(await s.level(), 3);
        await s.page.waitForTimeout(800);
        await s.tap(58, 58);
        await s.waitForState(GAME);
      }
    }
    assert.deepEqual(s.errors(), []);
  });
});

describe("sound and the hidden tab", () => {
  let s;
  before(async () => {
    s = await Session.open();
  });
  after(async () => s?.close());

  const audioState = () => s.page.evaluate(() => Module.SDL2?.audioContext?.state ?? "none");
  const setHidden = (hidden) =>
    s.page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);

  test("the sound waits for the first touch, then runs", async () => {
    await s.load("level=1");
    // Headless Chromium lets every page play at once; a phone's browser holds the sound back
    // until a gesture. Start from there.
    await s.page.evaluate(() => Module.SDL2.audioContext.suspend());
    await s.page.waitForTimeout(300);
    assert.equal(await audioState(), "suspended");
    await s.tap(320, 900);
    await s.waitFor(() => Module.SDL2.audioContext.state === "running", 5000, "the sound running");
  });

  test("a hidden tab pauses the level and goes quiet; back again, the sound comes back", async () => {
    await s.waitForState(GAME);
    await setHidden(true);
    await s.waitFor(() => Module.SDL2.audioContext.state === "suspended", 5000, "the sound suspended");
    await setHidden(false);
    await s.waitForState(PAUSE, 5000);
    await s.waitFor(() => Module.SDL2.audioContext.state === "running", 5000, "the sound back");
    await s.page.screenshot({ path: join(SHOTS, "paused.png") });
  });
});

describe("the first screen from its own package", () => {
  test("the logo and the main menu need nothing else; touches wait for the rest, which is asked for again", async () => {
    const s = await Session.open({ serviceWorkers: "block" });
    try {
      let refused = 0;
      await s.page.route("**/plankfall-later.data", (route) => {
        if (refused < 1) {
          refused++;
          return route.abort();
        }
        return route.continue();
      });
      // The first package only, for the first screen: blocked until the test lets the rest through.
      let release;
      const held = new Promise((r) => (release = r));
      await s.page.route("**/plankfall-later.js", async (route) => {
        await held;
        return route.continue();
      });
      await s.load("verbose", { allData: false });
      await s.waitForState(MENU, 40000);
      await s.page.waitForTimeout(2000);
      // Sounds are looked for at each play, pictures once: both say so when missing.
      const missing = s.logs.filter((l) => /no sound file|cannot load|cannot be read|not found/i.test(l));
      assert.deepEqual([...s.errors(), ...missing], [], "a file of the first screen is missing from web/first-screen.txt");
      assert.notEqual(await s.page.evaluate(() => Module.pfAllData), true);
      await s.tap(320, 560); // play: held back
      await s.page.waitForTimeout(500);
      assert.equal(await s.state(), MENU);
      assert.match(await s.page.textContent("#notice"), /Loading the levels/);
      // The rest arrives, the first try of its data fails, the page asks again.
      release();
      await s.waitForAllData();
      assert.equal(refused, 1);
      await s.tap(320, 560);
      await s.waitForState(ZONES);
      assert.deepEqual(s.errors(), []);
    } finally {
      await s.close();
    }
  });
});

describe("the mouse, the back key and a second finger", () => {
  test("a click plays, Escape goes back, a second finger is ignored while the first is down", async () => {
    const s = await Session.open();
    try {
      await s.load("mute");
      await s.waitForState(MENU, 40000);
      // A second finger lands on Play while the first rests on empty board: nothing happens.
      const rest = await s.toPage(320, 60), play = await s.toPage(320, 560);
      await s.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: rest.x, y: rest.y, id: 1 }] });
      await s.cdp.send("Input.dispatchTouchEvent", {
        type: "touchStart",
        touchPoints: [{ x: rest.x, y: rest.y, id: 1 }, { x: play.x, y: play.y, id: 2 }],
      });
      await s.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [{ x: rest.x, y: rest.y, id: 1 }] });
      await s.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await s.page.waitForTimeout(800);
      assert.equal(await s.state(), MENU);
      // The mouse's left button is the touch.
      await s.page.mouse.click(play.x, play.y);
      await s.waitForState(ZONES);
      await s.page.waitForTimeout(500);
      await s.page.keyboard.press("Escape");
      await s.waitForState(MENU, 10000);
      assert.deepEqual(s.errors(), []);
    } finally {
      await s.close();
    }
  });
});

describe("the first frame of level 1", () => {
  test("matches the desktop's headless screenshot", async () => {
    const frames = 30;
    const dir = mkdtempSync(join(tmpdir(), "plankfall-web-frame-"));
    try {
      const desktop = join(dir, "desktop.png");
      execFileSync(join(DESKTOP, "apps/plankfall"),
        ["--headless", "--mute", "--save-dir", dir, "--level", "1", "--frames", String(frames), "--screenshot", desktop],
        { env: { ...process.env, SDL_VIDEODRIVER: "offscreen" }, stdio: "pipe" });
      const s = await Session.open();
      try {
        await s.load(`level=1&frames=${frames}&mute`);
        await s.waitFor(() => Module.pfExitStatus !== undefined, 30000, "the frames run");
        const png = `data:image/png;base64,${readFileSync(desktop).toString("base64")}`;
        const result = await s.page.evaluate(async (src) => {
          const img = new Image();
          img.src = src;
          await img.decode();
          const game = document.getElementById("canvas");
          const read = (source) => {
            const c = document.createElement("canvas");
            c.width = 640;
            c.height = 960;
            const g = c.getContext("2d");
            g.drawImage(source, 0, 0, 640, 960);
            return g.getImageData(0, 0, 640, 960).data;
          };
          const a = read(img), b = read(game);
          let sum = 0;
          for (let i = 0; i < a.length; i += 4)
            for (let k = 0; k < 3; ++k) sum += (a[i + k] - b[i + k]) ** 2;
          return { rmse: Math.sqrt(sum / ((a.length / 4) * 3)), width: game.width, height: game.height, web: game.toDataURL() };
        }, png);
        writeDataUrl(join(SHOTS, "level1-web.png"), result.web);
        execFileSync("cp", [desktop, join(SHOTS, "level1-desktop.png")]);
        assert.equal(result.width, 640);
        assert.equal(result.height, 960);
        console.log(`# level 1, frame ${frames}: RMSE ${result.rmse.toFixed(2)} (0-255) web vs desktop`);
        assert.ok(result.rmse < 6, `RMSE ${result.rmse.toFixed(2)} between the web and the desktop frame`);
      } finally {
        await s.close();
      }
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
});

function writeDataUrl(path, url) {
  execFileSync("sh", ["-c", `base64 -d > '${path}'`], { input: url.replace(/^data:image\/png;base64,/, "") });
}

describe("scripts from the data package", () => {
  test("?script= plays a flow file to its end and reports status 0 on the console", async () => {
    const s = await Session.open();
    try {
      await s.load("script=flows/first_win.flow&mute");
      await s.waitFor(() => Module.pfExitStatus !== undefined, 90000, "the script's end");
      assert.equal(await s.page.evaluate(() => Module.pfExitStatus), 0, s.logs.slice(-20).join("\n"));
      assert.ok(s.logs.includes("plankfall: exit status 0"));
    } finally {
      await s.close();
    }
  });

  test("a failed expectation names its line and ends with status 3; a missing script with 2", async () => {
    const s = await Session.open();
    try {
      await s.load("script=flows/wrong_state.flow&mute");
      await s.waitFor(() => Module.pfExitStatus !== undefined, 30000, "the script's end");
      assert.equal(await s.page.evaluate(() => Module.pfExitStatus), 3);
      assert.ok(s.logs.some((l) => l.includes("wrong_state.flow:2: expect state 900, got 100")), s.logs.join("\n"));
      await s.page.goto(s.base + "?script=flows/none.flow");
      await s.waitFor(() => window.Module && Module.pfExitStatus !== undefined, 30000, "the refusal");
      assert.equal(await s.page.evaluate(() => Module.pfExitStatus), 2);
    } finally {
      await s.close();
    }
  });
});

describe("a browser that keeps no data", () => {
  test("the game plays on and says once that progress will not be kept", async () => {
    const s = await Session.open();
    try {
      await s.page.addInitScript(() => {
        Object.defineProperty(window, "indexedDB", {
          configurable: true,
          get: () => ({ open: () => { throw new DOMException("storage refused", "SecurityError"); } }),
        });
      });
      await s.load();
      await s.waitForState(MENU, 40000);
      assert.equal(await s.page.evaluate(() => Module.pfStoreKept()), false);
      const notice = await s.page.textContent("#notice");
      assert.match(notice, /Progress will not be kept/);
      await s.tap(320, 560);
      await s.waitForState(LEVELS, 20000);
      assert.equal(s.logs.filter((l) => l.includes("progress will not be kept")).length, 1, s.logs.join("\n"));
      assert.deepEqual(s.errors(), []);
    } finally {
      await s.close();
    }
  });
});

describe("the canvas on phones and desktops", () => {
  test("a phone in portrait: the canvas fills the window at the screen's pixel density", async () => {
    const s = await Session.open({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 });
    try {
      await s.load();
      await s.waitForState(MENU, 40000);
      const size = await s.page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height }));
      assert.deepEqual(size, { w: 1170, h: 2532 });
      await s.page.screenshot({ path: join(SHOTS, "phone-portrait.png") });
    } finally {
      await s.close();
    }
  });

  test("a landscape window: pillarboxed, and it follows a resize", async () => {
    const s = await Session.open({ viewport: { width: 1280, height: 720 } });
    try {
      await s.load();
      await s.waitForState(MENU, 40000);
      await s.page.waitForTimeout(300);
      await s.page.screenshot({ path: join(SHOTS, "landscape.png") });
      // The side fills are drawn, the middle is the game: the play button at the design point.
      await s.tap(320, 560);
      await s.waitForState(ZONES, 20000);
      await s.page.setViewportSize({ width: 600, height: 900 });
      await s.waitFor(() => Module.canvas.width === 600 && Module.canvas.height === 900, 5000, "the canvas resized");
    } finally {
      await s.close();
    }
  });
});

describe("offline", () => {
  test("after the first visit the page starts without the network", async () => {
    const s = await Session.open();
    try {
      await s.load();
      // Active once it has kept every file.
      await s.page.evaluate(() => navigator.serviceWorker.ready);
      await s.context.setOffline(true);
      await s.reload();
      await s.waitForState(MENU, 40000);
      assert.ok(await s.page.evaluate(() => navigator.serviceWorker.controller !== null));
    } finally {
      await s.close();
    }
  });
});
