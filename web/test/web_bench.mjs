// Benchmarks of the web build in Debian's headless Chromium (figures, not pass or fail):
// how long the menu takes to show after the page starts loading (the first frame drawn, five
// fresh loads, dependencies cached), everything a first visit downloads, and the full-load frame
// timed by the benchmark page (bench.html). Prints one line a figure; with --out FILE it also
// puts them into that Markdown file between its web benchmark marks.
//
// Usage: node web/test/web_bench.mjs <build-web dir> [--out bench/results.md]
import { readFile, writeFile } from "node:fs/promises";
import { serve, launch } from "./browser.mjs";

const dir = process.argv[2];
const outAt = process.argv.indexOf("--out");
const out = outAt > 0 ? process.argv[outAt + 1] : null;
if (!dir) {
  console.error("usage: web_bench.mjs <build-web dir> [--out FILE]");
  process.exit(2);
}
const TIMEOUT = 120_000;

async function waitForLine(lines, test, what) {
  const end = Date.now() + TIMEOUT;
  for (;;) {
    const found = lines.find(test);
    if (found) return found;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((ok) => setTimeout(ok, 10));
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const server = await serve(dir);
const browser = await launch({ timeout: TIMEOUT });
let code = 0;
try {
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));

  // The menu: from the start of the navigation to the end of the first frame.
  const loads = [];
  let firstVisit = 0;
  for (let i = 0; i < 5; ++i) {
    lines.length = 0;
    const before = server.bytes();
    const started = Date.now();
    await page.goto(`${server.url}index.html?print-layout`, { timeout: TIMEOUT });
    await waitForLine(lines, (l) => l === "layout done", "the first frame");
    loads.push(Date.now() - started);
    if (i === 0) firstVisit = server.bytes() - before;
  }

  lines.length = 0;
  await page.goto(`${server.url}bench.html`, { timeout: TIMEOUT });
  const frameLine = await waitForLine(lines, (l) => l.startsWith("full-load frame:"), "the frame benchmark");
  if (frameLine.includes("FAILED")) throw new Error(frameLine);
  const frame = /full-load frame: ([\d.]+) ms \(([\d.]+) to ([\d.]+)\) over (\d+) frames/.exec(frameLine);

  const mb = (firstVisit / 1e6).toFixed(2);
  const rows = [
    ["Menu shown after loading (first frame drawn), headless Chromium, libraries cached", `${median(loads)} ms (${Math.min(...loads)} to ${Math.max(...loads)}, 5 loads)`, "at most 3 s", median(loads) <= 3000],
    ["Everything a first visit downloads", `${mb} MB`, "at most 8 MB", firstVisit <= 8e6],
    ["Full-load frame in the browser (100 monsters, 100 towers, shots out, physics step)", `${frame[1]} ms (${frame[2]} to ${frame[3]}, ${frame[4]} frames)`, "at most 1 ms", Number(frame[1]) <= 1],
  ];
  for (const [what, figure, goal, met] of rows) console.log(`${what}: ${figure} (goal ${goal}: ${met ? "met" : "not met"})`);

  if (out) {
    // The native figure of the same frame, from the report beside it (make bench-report).
    let native = "not measured yet (make bench-report)";
    try {
      const row = (await readFile(out, "utf8")).split("\n").find((l) => l.includes("`BM_FullLoadFrameWithPhysics`"));
      if (row) native = row.split("|")[3].trim() + " (native, one core)";
    } catch { /* no report yet */ }
    rows[2][0] += `; the same frame natively: ${native}`;
    const begin = "<!-- web benchmarks -->", end = "<!-- /web benchmarks -->";
    const table = [begin, "", "## The web build (make web-bench)", "",
      "| What | Figure | Goal | Verdict |", "|---|---|---|---|",
      ...rows.map(([what, figure, goal, met]) => `| ${what} | ${figure} | ${goal} | ${met ? "met" : "not met"} |`),
      "", end].join("\n");
    let text = "";
    try { text = await readFile(out, "utf8"); } catch { /* a new file */ }
    const a = text.indexOf(begin), b = text.indexOf(end);
    text = a >= 0 && b > a ? text.slice(0, a) + table + text.slice(b + end.length) : text.trimEnd() + "\n\n" + table + "\n";
    await writeFile(out, text);
  }
} catch (e) {
  console.error(`web bench: ${e.message}`);
  code = 1;
} finally {
  await browser.close();
  await server.close();
}
process.exit(code);
