// The web build in Debian's Chromium, headless, played with touch events: New Game, Easy 1,
// Start, a wood tower built, a wave sent, the page reloaded, Load Game resumes with the tower and
// the money; then the Korean texts and the back key. Screenshots go to docs/web-*.png.
//
// Usage: node web/test/web_test.mjs <build-web dir> <screenshot dir>
// Serves the build on 127.0.0.1 (a free port) with a server of its own and stops it at the end.
// Every wait is for something the page shows or stores, bounded by a generous timeout.
import path from "node:path";
import { mkdir } from "node:fs/promises";
import { serve, launch } from "./browser.mjs";

const [buildDir, shotDir] = process.argv.slice(2);
if (!buildDir || !shotDir) {
  console.error("usage: web_test.mjs <build-web dir> <screenshot dir>");
  process.exit(2);
}
const TIMEOUT = 60_000;

function fail(message) {
  throw new Error(message);
}

await mkdir(shotDir, { recursive: true });
const server = await serve(buildDir);
const base = server.url;
const browser = await launch({ timeout: TIMEOUT });

const problems = [];
let page;
let layout = new Map();
let logLines = [];

function watch(p) {
  p.on("console", (m) => {
    const text = m.text();
    logLines.push(text);
    if (m.type() === "error") problems.push(`console error: ${text}`);
  });
  p.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  p.on("requestfailed", (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
}

async function waitFor(what, test, timeout = TIMEOUT) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) fail(`timed out waiting for ${what}`);
    await new Promise((ok) => setTimeout(ok, 50));
  }
}

// Opens the page with the game's layout printed, and waits for the menu to be drawn.
async function open(query = "") {
  logLines = [];
  layout = new Map();
  const started = Date.now();
  await page.goto(`${base}index.html?print-layout${query}`, { waitUntil: "load", timeout: TIMEOUT });
  await waitFor("the game's layout (the first frame)", () => logLines.includes("layout done"));
  const menuMs = Date.now() - started;
  for (const line of logLines) {
    const m = /^layout (-?\d+) (-?\d+) (-?\d+) (-?\d+) (.+)$/.exec(line);
    if (m) layout.set(m[5], { x: +m[1], y: +m[2], w: +m[3], h: +m[4] });
  }
  return menuMs;
}

// A touch at the middle of the object at PATH (window points are the canvas's CSS pixels).
async function tap(objectPath) {
  const at = layout.get(objectPath);
  if (!at) fail(`the layout has no ${objectPath}`);
  const box = await page.locator("#canvas").boundingBox();
  await page.touchscreen.tap(box.x + at.x, box.y + at.y);
}

async function stored(key) {
  return page.evaluate((k) => window.localStorage.getItem("nineroads:" + k), key);
}

async function waitStored(key, want) {
  await waitFor(`"${key}" to be stored as ${want}`, async () => (await stored(key)) === want);
}

async function audioState() {
  return page.evaluate(() => (window.Module && Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"));
}

// The frames the page has run (counted from the browser's animation frames the game asks for).
async function frameCount() {
  return page.evaluate(() => window.__frames || 0);
}

// What the browser does when the tab goes to the background or comes back: the page's hidden
// state and its event, and animation frames stopped while hidden.
async function setHidden(hidden) {
  await page.evaluate((h) => {
    if (!window.__raf) {
      window.__raf = window.requestAnimationFrame.bind(window);
      window.__frames = 0;
      window.__held = [];
      window.requestAnimationFrame = (fn) => {
        if (window.__hidden) { window.__held.push(fn); return 0; }
        return window.__raf((t) => { window.__frames++; fn(t); });
      };
    }
    window.__hidden = h;
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
    if (!h) for (const fn of window.__held.splice(0)) window.requestAnimationFrame(fn);
  }, hidden);
}

async function shot(name) {
  await page.screenshot({ path: path.join(shotDir, `web-${name}.png`) });
}

const figures = {};
try {
  page = browser.context.pages()[0] || (await browser.context.newPage());
  watch(page);

  // The menu, from a fresh profile. The browser holds the sound back until the first touch.
  figures.menuMs = await open();
  await shot("menu");
  if ((await audioState()) !== "suspended") fail(`the sound runs before any touch (${await audioState()})`);

  // New game on the first map; a wood tower on its first open place.
  await tap("Canvas/Menu/New_Game_Btn");
  await waitFor("the music to start with the first touch", async () => (await audioState()) === "running");
  await tap("Canvas/Select_Map_UI/Map_Parents/Map0");
  await waitStored("gamelevel", "int:0");
  await tap("Canvas/Select_Map_UI/Game_Start_Btn");
  await waitStored("load", "int:1");
  await tap("Canvas/Ingame/Easy0_Tower/#1");
  await tap("Canvas/Ingame/Bottom_Bar/Tower_UI/Wood Tower");
  await waitStored("1Wood Tower", "int:1");
  await waitStored("money", "int:300");

  // A wave: the first kill pays money.
  await tap("Canvas/Ingame/Top_Bar/Start_Btn");
  const paid = await waitFor("a kill paying money during the wave", async () => {
    const m = await stored("money");
    return m !== "int:300" && m;
  });
  // The rest of the wave is on the road by then.
  await new Promise((ok) => setTimeout(ok, 1500));
  await shot("wave");
  console.log(`wave: money went from 300 to ${paid.slice(4)}`);

  // A hidden tab: no frames (the browser stops them, so the match stands still), the music
  // paused, and everything stored; shown again, the music goes on.
  await setHidden(true);
  await waitFor("the music to pause in a hidden tab", async () => (await audioState()) === "suspended");
  const frames = await frameCount();
  await new Promise((ok) => setTimeout(ok, 300));
  if ((await frameCount()) !== frames) fail("the game drew frames in a hidden tab");
  await setHidden(false);
  await waitFor("the music to go on when the tab is shown", async () => (await audioState()) === "running");
  await waitFor("frames again when the tab is shown", async () => (await frameCount()) > frames);

  // Reload: the stored match comes back through Load Game. The money is read after the reload:
  // the wave goes on until the page goes, so a kill may still pay between a read before it and
  // the reload.
  figures.reloadMenuMs = await open();
  const money = await stored("money");
  await tap("Canvas/Menu/Load_Btn");
  // The resumed tower is where it was: pressing it opens its panel, and selling it pays 50 on
  // top of the resumed money.
  await new Promise((ok) => setTimeout(ok, 500));
  await shot("resumed");
  await tap("Canvas/Ingame/Easy0_Tower/#1");
  await tap("Canvas/Ingame/Bottom_Bar/Tower_Information_UI/Sell_Btn");
  await tap("Canvas/Ingame/Dialogs/Sell_Tower_UI/Panel/Sell_OK_Btn");
  const resumed = Number(money.slice(4));
  await waitStored("1Wood Tower", "int:100");
  await waitStored("money", `int:${resumed + 50}`);
  console.log(`resumed: money ${resumed}, the tower sold for 50`);

  // A full storage (the browser's quota error on every write): the save warning shows, nothing
  // is lost, and the writes go through once there is room again.
  await page.evaluate(() => {
    window.__setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function () { throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };
  });
  await tap("Canvas/Ingame/Easy0_Tower/#1");
  await tap("Canvas/Ingame/Bottom_Bar/Tower_UI/Wood Tower");
  await waitFor("the store's report of the refused write", () =>
    logLines.some((l) => l.startsWith("settings: the browser refused to store")));
  await new Promise((ok) => setTimeout(ok, 300));
  await shot("save-warning");
  if ((await stored("1Wood Tower")) !== "int:100") fail("a write went through with the storage full");
  await page.evaluate(() => { Storage.prototype.setItem = window.__setItem; });
  await waitStored("1Wood Tower", "int:1");
  await waitStored("money", `int:${resumed + 50 - 100}`);
  console.log("full storage: warned, kept the writes, stored them once there was room");

  // Values tampered with in the browser's storage: read with the desktop store's guards. A life
  // that is no number is skipped (the default, 100, is shown and stored again); money beyond 32
  // bits is clamped.
  await page.evaluate(() => {
    window.localStorage.setItem("nineroads:life", "lots");
    window.localStorage.setItem("nineroads:money", "int:99999999999");
  });
  await open();
  if (!logLines.some((l) => l.startsWith("settings: skipped 'life'"))) fail("the tampered life was not reported");
  await tap("Canvas/Menu/Load_Btn");
  await waitStored("life", "int:100");
  if ((await stored("money")) !== "int:99999999999") fail("the clamped money was written back before a change");
  // Selling keeps the money at the limit; a new tower then costs 100 from the clamped amount.
  await tap("Canvas/Ingame/Easy0_Tower/#1");
  await tap("Canvas/Ingame/Bottom_Bar/Tower_Information_UI/Sell_Btn");
  await tap("Canvas/Ingame/Dialogs/Sell_Tower_UI/Panel/Sell_OK_Btn");
  await waitStored("1Wood Tower", "int:100");
  await tap("Canvas/Ingame/Easy0_Tower/#1");
  await tap("Canvas/Ingame/Bottom_Bar/Tower_UI/Wood Tower");
  await waitStored("money", `int:${2147483647 - 100}`);
  console.log("tampered storage: the bad life skipped, the money clamped");

  // Korean, on a profile with no saved game: the load button's message.
  await page.evaluate(() => window.localStorage.clear());
  await open("&lang=ko");
  await tap("Canvas/Menu/Load_Btn");
  await new Promise((ok) => setTimeout(ok, 300));

  // The browser's back button is the back key: the notice, then the closed page.
  await page.goBack();
  await new Promise((ok) => setTimeout(ok, 300));
  await shot("exit-notice");
  await page.goBack();
  await waitFor("the closed screen", () => logLines.includes("nineroads: closed"));
  await page.locator("#play-again").waitFor({ state: "visible", timeout: TIMEOUT });
  await shot("closed");

  // A browser without WebAssembly, or without WebGL, gets a plain message instead of the game.
  for (const [what, init] of [
    ["WebAssembly", () => { delete window.WebAssembly; }],
    ["WebGL", () => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
      };
    }],
  ]) {
    const other = await browser.context.newPage();
    watch(other);
    await other.addInitScript(init);
    await other.goto(`${base}index.html`, { waitUntil: "load", timeout: TIMEOUT });
    const box = other.locator("#unsupported");
    await box.waitFor({ state: "visible", timeout: TIMEOUT });
    const text = await box.textContent();
    if (!text.includes(what)) fail(`the page without ${what} says "${text}"`);
    if (what === "WebGL") await other.screenshot({ path: path.join(shotDir, "web-no-webgl.png") });
    await other.close();
  }

  if (problems.length) fail(problems.join("\n"));
  console.log(`menu shown ${figures.menuMs} ms after loading`);
  console.log("web test passed");
} catch (e) {
  console.error(`FAIL: ${e.message}`);
  console.error("the page's last lines:\n  " + logLines.filter((l) => !l.startsWith("layout ")).slice(-30).join("\n  "));
  if (problems.length) console.error(problems.join("\n"));
  if (page) await page.screenshot({ path: path.join(shotDir, "web-failure.png") }).catch(() => {});
  process.exitCode = 1;
} finally {
  await browser.close();
  await server.close();
}
