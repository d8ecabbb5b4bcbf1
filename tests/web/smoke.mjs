// Plays the browser build in the machine's headless Chromium, as a phone would (touch only):
// the title shows, a tap on Play reaches the tutorial, two thumbs held on the level's controls
// move the pilot, and a reload keeps the save. Then times Level_1 run headless in the page.
// Usage: node smoke.mjs BUILD_DIR SCREENSHOT_DIR [NATIVE_STEP_MS]
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [buildDir, shotDir, nativeStepMs] = process.argv.slice(2);
if (!buildDir || !shotDir) {
  console.error("usage: node smoke.mjs BUILD_DIR SCREENSHOT_DIR [NATIVE_STEP_MS]");
  process.exit(2);
}
fs.mkdirSync(shotDir, { recursive: true });

// A phone held sideways.
const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
// Where the buttons are, as shares of the screen (the title's Play, the level's arrows).
const PLAY = [0.5, 0.73];
const RIGHT = [0.217, 0.82];
const UP = [0.929, 0.84];
const BENCH_STEPS = 3000;

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
  const file = path.join(buildDir, name === "/" ? "index.html" : path.normalize(name).replace(/^(\.\.[/\\])+/, ""));
  fs.readFile(file, (error, bytes) => {
    if (error) {
      response.writeHead(404);
      return response.end();
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-store" });
    response.end(bytes);
  });
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required"];
// Chromium's sandbox refuses to start as root; anyone else keeps it.
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args });

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function open(context, query) {
  const page = await context.newPage();
  await page.setViewport(PHONE);
  const log = [];
  page.on("console", (message) => log.push(message.text()));
  page.on("pageerror", (error) => log.push("page error: " + error.message));
  page.log = log;
  await page.goto(base + query);
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
  page.touch = await page.createCDPSession();
  return page;
}

// Fingers by id at shares of the screen; an empty list lifts them all.
async function fingers(page, type, points) {
  await page.touch.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: points.map(([x, y], id) => ({ x: x * PHONE.width, y: y * PHONE.height, id, radiusX: 8, radiusY: 8, force: 1 })),
  });
}
async function tap(page, at) {
  await fingers(page, "touchStart", [at]);
  await sleep(80);
  await fingers(page, "touchEnd", []);
}

async function summary(page) {
  try {
    await page.waitForFunction(() => Module.FS.analyzePath("/tmp/summary.json").exists, { timeout: 90000 });
  } catch {
    console.log(page.log.slice(-20).join("\n"));
    return null;
  }
  return JSON.parse(await page.evaluate(() => Module.FS.readFile("/tmp/summary.json", { encoding: "utf8" })));
}

async function savesWritten(page) {
  await page.waitForFunction(() => Module.zeplaraSavesWritten > 0, { timeout: 30000 }).catch(() => {});
  await sleep(500);
  return page.evaluate(() => Module.zeplaraSavesWritten);
}

try {
  // The title, and a tap on Play: a first game goes to the tutorial.
  const phone = await browser.createBrowserContext();
  let page = await open(phone, "?steps=420");
  await sleep(1500);
  await page.screenshot({ path: path.join(shotDir, "title.png") });
  const canvas = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  const wanted = [PHONE.width * PHONE.deviceScaleFactor, PHONE.height * PHONE.deviceScaleFactor];
  check(canvas[0] === wanted[0] && canvas[1] === wanted[1],
    `the canvas fills the screen at the device's pixel ratio (${canvas.join("x")}, wanted ${wanted.join("x")})`);
  await tap(page, PLAY);
  await sleep(2000);
  await page.screenshot({ path: path.join(shotDir, "tutorial.png") });
  let result = await summary(page);
  check(result && result.sceneIndex >= 0, "the title shows and the game runs its frames");
  check(result && result.scene === "Tutorial", `a tap on Play reaches the tutorial (scene ${result && result.scene})`);
  check((await savesWritten(page)) > 0, "the save went to IndexedDB");
  const errors = page.log.filter((line) => /page error|\[error\]/i.test(line));
  check(errors.length === 0, "no errors on the page" + (errors.length ? ": " + errors.join("; ") : ""));

  // The same phone again: the tutorial was played, so Play goes on to the levels.
  await page.goto(base + "?steps=300");
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
  page.touch = await page.createCDPSession();
  await sleep(1500);
  await tap(page, PLAY);
  result = await summary(page);
  check(result && result.scene === "SelectLevel", `after a reload Play remembers the tutorial (scene ${result && result.scene})`);
  // Held upright, the phone is asked to turn; sideways the note is gone.
  const turnNote = () => page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none");
  const sideways = await turnNote();
  await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: false });
  const upright = await turnNote();
  check(!sideways && upright, `a phone held upright is asked to turn (sideways ${sideways}, upright ${upright})`);
  await phone.close();

  // Level_1 by touch: right and up held together with two thumbs, against a run left alone.
  const level = await browser.createBrowserContext();
  page = await open(level, "?scene=Level_1&steps=240");
  const still = await summary(page);
  page = await open(level, "?scene=Level_1&steps=240");
  await sleep(300);
  await fingers(page, "touchStart", [RIGHT, UP]);
  await sleep(1200);
  await page.screenshot({ path: path.join(shotDir, "level1.png") });
  const moved = await summary(page);
  await fingers(page, "touchEnd", []);
  const start = still && still.player && still.player.position;
  const end = moved && moved.player && moved.player.position;
  check(start && end && end[0] > start[0] + 0.5,
    `two held thumbs move the pilot right (x ${start && start[0]} left alone, ${end && end[0]} held)`);
  check(start && end && end[1] > start[1] + 0.5, `and up (y ${start && start[1]} left alone, ${end && end[1]} held)`);
  await level.close();

  // Level_1 stepped headless in the page; the start-up is timed alone and taken off.
  const bench = await browser.createBrowserContext();
  const timed = async (steps) => {
    const benchPage = await open(bench, `?bench=${steps}`);
    await benchPage.waitForFunction(() => window.zeplaraBench, { timeout: 120000 });
    const figure = await benchPage.evaluate(() => window.zeplaraBench);
    // The summary it prints says how many game frames really ran.
    const printed = await benchPage.evaluate(() => window.zeplaraOutput.join("\n"));
    if (!printed.includes(`"frames": ${steps},`)) figure.code = figure.code || -2;
    await benchPage.close();
    return figure;
  };
  // The quickest of five of each, as the native figure is the quickest of its five runs.
  const quickest = async (steps) => {
    const runs = [];
    for (let i = 0; i < 5; i++) runs.push(await timed(steps));
    return runs.reduce((best, run) => (run.code !== 0 ? run : best.code !== 0 || run.ms < best.ms ? run : best));
  };
  const one = await quickest(1);
  const many = await quickest(BENCH_STEPS);
  check(one.code === 0 && many.code === 0, "the headless benchmark runs finish");
  const webStep = Math.max((many.ms - one.ms) / (BENCH_STEPS - 1), 1e-6);
  console.log(`web_step_ms ${webStep.toFixed(4)}`);
  if (nativeStepMs) console.log(`ratio web_step ${(webStep / Number(nativeStepMs)).toFixed(2)}`);
  await bench.close();
} finally {
  await browser.close();
  server.close();
}
if (failures > 0) {
  console.log(`${failures} check(s) failed`);
  process.exit(1);
}
console.log("web smoke test passed");
