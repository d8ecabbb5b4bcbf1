// Times the heaviest level in the browser page (build-web/pagebench.html, bench/PageBench.cpp) in
// the machine's headless Chromium, each figure from RUNS pages, and prints their medians as
// "ratio web_step" (the level's logic in the page against NATIVE_STEP_US, the same code's native
// figure) and "ratio web_frame" (the level's whole frame against a plain SDL draw of the same
// sprites, both drawn on the page's WebGL canvas).
// Usage: node bench.mjs BUILD_DIR SCENE STEP_FRAMES DRAWN_FRAMES RUNS NATIVE_STEP_US
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [buildDir, scene, stepFrames, drawnFrames, runsArgument, nativeArgument] = process.argv.slice(2);
const runs = Number(runsArgument);
const nativeStepUs = Number(nativeArgument);
if (!buildDir || !scene || !(Number(stepFrames) > 0) || !(Number(drawnFrames) > 0) || !(runs > 0) || !(nativeStepUs > 0)) {
  console.error("usage: node bench.mjs BUILD_DIR SCENE STEP_FRAMES DRAWN_FRAMES RUNS NATIVE_STEP_US");
  process.exit(2);
}

// The page is cross-origin isolated, as a deployment can make it: only then does the browser's
// clock read finer than a tenth of a millisecond.
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
  const file = path.join(buildDir, path.normalize(name).replace(/^(\.\.[/\\])+/, ""));
  fs.readFile(file, (error, bytes) => {
    if (error) {
      response.writeHead(404);
      return response.end();
    }
    response.writeHead(200, {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-store",
      "Cross-Origin-Opener-Policy": "same-origin",
      "Cross-Origin-Embedder-Policy": "require-corp",
    });
    response.end(bytes);
  });
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
  "--disable-component-update", "--no-first-run"];
// Chromium's sandbox refuses to start as root; anyone else keeps it.
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args });

// One page, one figure: the line the page printed that starts with `wanted`, split into words.
async function measure(mode, frames, wanted) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  try {
    await page.goto(`${base}pagebench.html?mode=${mode}&frames=${frames}&scene=${encodeURIComponent(scene)}`);
    await page.waitForFunction(
      (line) => window.pageBenchOutput.some((text) => text.startsWith(line) || text.startsWith("zeplara-pagebench")),
      { timeout: 600000, polling: 250 }, wanted);
    const output = await page.evaluate(() => window.pageBenchOutput);
    const isolated = await page.evaluate(() => window.crossOriginIsolated);
    const line = output.find((text) => text.startsWith(wanted));
    if (!line || !isolated) throw new Error(`the page measured nothing${isolated ? "" : " (not cross-origin isolated)"}: ${output.join("; ")}`);
    return line.split(" ");
  } finally {
    await page.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
let failed = false;
try {
  const steps = [];
  const frames = [];
  for (let run = 0; run < runs; run++) {
    // level-step SCENE MEAN MEDIAN P90 P99 FRAMES
    const step = await measure("steps", stepFrames, "level-step ");
    console.log(`web_step_us ${step[2]} (${scene}, ${step[6]} frames; median ${step[3]}, p90 ${step[4]}, p99 ${step[5]} us)`);
    steps.push(Number(step[2]));
    // level-frame SCENE FRAME_MEDIAN PLAIN_MEDIAN FRAMES SPRITES RASTERISED
    const frame = await measure("frames", drawnFrames, "level-frame ");
    console.log(`web_frame_us ${frame[2]} against ${frame[3]} for its SDL calls alone (${scene}, median of ${frame[4]} frames, ` +
      `up to ${frame[5]} sprites, ${frame[6]} rasters made while timed, WebGL)`);
    frames.push(Number(frame[2]) / Number(frame[3]));
  }
  console.log(`ratio web_step ${(median(steps) / nativeStepUs).toFixed(3)}`);
  console.log(`ratio web_frame ${median(frames).toFixed(3)}`);
} catch (error) {
  console.log(`FAIL ${error.message}`);
  failed = true;
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
