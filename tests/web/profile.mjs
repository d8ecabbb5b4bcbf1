// Profiles the benchmark page's frames (build-web/pagebench.html) with Chromium's own profiler:
// where the main thread's time goes (the sampling profiler, by function, self time), and what
// each frame asks of the browser (WebGL calls by name, texture uploads among them).
// Usage: node profile.mjs BUILD_DIR SCENE DRAWN_FRAMES
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [buildDir, scene, drawnFrames] = process.argv.slice(2);
if (!buildDir || !scene || !(Number(drawnFrames) > 0)) {
  console.error("usage: node profile.mjs BUILD_DIR SCENE DRAWN_FRAMES");
  process.exit(2);
}

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
  const file = path.join(buildDir, path.normalize(name).replace(/^(\.\.[/\\])+/, ""));
  fs.readFile(file, (error, bytes) => {
    if (error) {
      response.writeHead(404);
      return response.end();
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-store",
      "Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp" });
    response.end(bytes);
  });
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const base = `http://127.0.0.1:${server.address().port}/`;
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
  "--disable-component-update", "--no-first-run"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args });

try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  // Every WebGL call counted by name, from the page's first script on.
  await page.evaluateOnNewDocument(() => {
    window.glCalls = {};
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (...request) {
      const context = getContext.apply(this, request);
      if (!context || !/webgl/.test(request[0]) || context.counted) return context;
      context.counted = true;
      for (const name of Object.getOwnPropertyNames(Object.getPrototypeOf(context))) {
        const original = context[name];
        if (typeof original !== "function") continue;
        context[name] = function (...given) {
          window.glCalls[name] = (window.glCalls[name] || 0) + 1;
          return original.apply(context, given);
        };
      }
      return context;
    };
  });
  const session = await page.createCDPSession();
  await session.send("Profiler.enable");
  await session.send("Profiler.setSamplingInterval", { interval: 200 });
  await page.goto(`${base}pagebench.html?mode=frames&frames=${drawnFrames}&scene=${encodeURIComponent(scene)}`);
  // The warm-up half of the frames first, then the profile over the timed half.
  await page.waitForFunction(() => window.glCalls && Object.keys(window.glCalls).length > 0, { timeout: 120000 });
  await new Promise((resolve) => setTimeout(resolve, 4000));
  const before = await page.evaluate(() => ({ ...window.glCalls }));
  await session.send("Profiler.start");
  await page.waitForFunction(() => window.pageBenchOutput.some((text) => /^(level-frame|zeplara-pagebench)/.test(text)),
    { timeout: 600000, polling: 250 });
  const { profile } = await session.send("Profiler.stop");
  const after = await page.evaluate(() => ({ ...window.glCalls }));
  const output = await page.evaluate(() => window.pageBenchOutput);
  console.log(output.filter((text) => /^(level-frame|zeplara-pagebench)/.test(text)).join("\n"));

  // Self time by function, from the samples.
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const self = new Map();
  for (let i = 0; i < profile.samples.length; i++) {
    const node = byId.get(profile.samples[i]);
    const name = node.callFrame.functionName || `(${node.callFrame.url.split("/").pop() || "program"})`;
    self.set(name, (self.get(name) || 0) + (profile.timeDeltas[i] || 0));
  }
  const total = [...self.values()].reduce((a, b) => a + b, 0);
  console.log(`\nmain thread, ${(total / 1000).toFixed(0)} ms sampled; self time by function:`);
  for (const [name, us] of [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, 30)) {
    console.log(`  ${(100 * us / total).toFixed(1).padStart(5)} %  ${name}`);
  }
  // Each half of a frame (the frame, then its SDL calls alone) reads one pixel back to wait
  // for the drawing: the count of frames profiled.
  const frames = ((after.readPixels || 0) - (before.readPixels || 0)) / 2;
  console.log(`\nWebGL calls a frame and its redraw together, over ${frames} profiled frames:`);
  const counted = Object.keys(after).map((name) => [name, (after[name] - (before[name] || 0))]).filter(([, n]) => n > 0);
  for (const [name, n] of counted.sort((a, b) => b[1] - a[1])) console.log(`  ${(n / frames).toFixed(2).padStart(8)}  ${name}`);
} finally {
  await browser.close();
  server.close();
}
