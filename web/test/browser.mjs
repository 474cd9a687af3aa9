// What the web test and the web benchmark share: a static server for build-web on 127.0.0.1 (a
// free port, chosen when it starts) and Debian's Chromium in the new headless mode.
import { createServer } from "node:http";
import { readFile, mkdtemp, rm } from "node:fs/promises";
import { existsSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { chromium } from "playwright-core";

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".png": "image/png" };

/// Serves the files of `dir`; resolves to { url, bytes(), close() }. bytes() is what was sent so far.
export async function serve(dir) {
  const root = path.resolve(dir);
  let sent = 0;
  const server = createServer(async (req, res) => {
    let name;
    try { name = decodeURIComponent(new URL(req.url, "http://x").pathname); } catch { res.writeHead(400).end(); return; }
    const file = path.resolve(root, "." + (name === "/" ? "/index.html" : name));
    // Nothing outside the served folder.
    if (file !== root && !file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    try {
      const body = await readFile(file);
      sent += body.length;
      res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                           "Cache-Control": "no-store" });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((ok, bad) => { server.once("error", bad); server.listen(0, "127.0.0.1", ok); });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    bytes: () => sent,
    close: () => new Promise((ok) => server.close(ok)),
  };
}

function findChromium() {
  if (process.env.CHROMIUM && existsSync(process.env.CHROMIUM)) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try { return execFileSync("which", [name], { encoding: "utf8" }).trim(); } catch { /* the next one */ }
  }
  throw new Error("no chromium on PATH (scripts/setup installs Debian's chromium); or set CHROMIUM");
}

/// A phone-sized browser with touch, on a fresh profile; resolves to { context, close() }.
export async function launch({ timeout = 60_000 } = {}) {
  const profile = await mkdtemp(path.join(tmpdir(), "nineroads-web-"));
  const asRoot = process.getuid?.() === 0;
  // headless: false so that Playwright adds no headless flag of its own; the new headless mode
  // is asked for here. The sandbox stays on unless we run as root, where Chromium refuses it.
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: false,
    chromiumSandbox: !asRoot,
    args: ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
    viewport: { width: 360, height: 640 },
    deviceScaleFactor: 2,
    hasTouch: true,
    isMobile: true,
    timeout,
  });
  return {
    context,
    close: async () => {
      await context.close().catch(() => {});
      await rm(profile, { recursive: true, force: true });
    },
  };
}
