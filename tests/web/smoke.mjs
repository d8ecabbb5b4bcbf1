// Plays the browser build in the machine's headless Chromium, as a phone would (touch only):
// the title shows, a tap on Play reaches the tutorial, two thumbs held on the level's controls
// (and then a stubbed gamepad) move the pilot, and a reload keeps the save.
// Usage: node smoke.mjs BUILD_DIR SCREENSHOT_DIR
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [buildDir, shotDir] = process.argv.slice(2);
if (!buildDir || !shotDir) {
  console.error("usage: node smoke.mjs BUILD_DIR SCREENSHOT_DIR");
  process.exit(2);
}
fs.mkdirSync(shotDir, { recursive: true });

// A phone held sideways.
const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
// Where the buttons are, as shares of the screen (the title's Play, the level's arrows).
const PLAY = [0.5, 0.73];
const RIGHT = [0.217, 0.82];
const UP = [0.929, 0.84];
// The title's Share and Privacy; the settings' feedback button, then the level select's
// "Not really", "Write to us", the opinion's text field and its Send.
const SHARE = [0.278, 0.9];
const QUIT = [0.722, 0.9];
const PRIVACY_BUTTON = [0.052, 0.108];
const FEEDBACK_BUTTON = [0.389, 0.823];
const NOT_REALLY = [0.607, 0.764];
const WRITE_TO_US = [0.392, 0.764];
const OPINION_FIELD = [0.5, 0.474];
const SEND = [0.5, 0.772];
// The level select's settings button, and "Yes!" on its rating popups.
const LEVELS_SETTINGS = [0.953, 0.091];
const YES = [0.392, 0.764];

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

// The analytics collector and the feedback endpoint: another origin, as a deployment's would be,
// answering the browser's preflight and keeping every post it is sent.
const received = [];
const collector = http.createServer((request, response) => {
  const cors = { "Access-Control-Allow-Origin": "*", "Access-Control-Allow-Methods": "POST", "Access-Control-Allow-Headers": "Content-Type" };
  if (request.method === "OPTIONS") {
    response.writeHead(204, cors);
    return response.end();
  }
  let body = "";
  request.on("data", (chunk) => (body += chunk));
  request.on("end", () => {
    received.push({ method: request.method, path: request.url, type: request.headers["content-type"], body });
    response.writeHead(200, cors);
    response.end();
  });
});
await new Promise((resolve) => collector.listen(0, "127.0.0.1", resolve));
const collectorBase = `http://127.0.0.1:${collector.address().port}`;
const ANALYTICS = `${collectorBase}/analytics`;
const FEEDBACK = `${collectorBase}/feedback`;
const PRIVACY = "https://zeplara.example/privacy";
const STORE = "https://zeplara.example/store";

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

async function open(context, query, prepare) {
  const page = await context.newPage();
  await page.setViewport(PHONE);
  if (prepare) await prepare(page);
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

  // Quit: a page has no application to close, so it says goodbye and starts again at a tap.
  page = await open(phone, "");
  await sleep(1500);
  const goodbye = () => page.evaluate(() => getComputedStyle(document.getElementById("ended")).display !== "none");
  const beforeQuit = await goodbye();
  await tap(page, QUIT);
  let afterQuit = false;
  for (let waited = 0; waited < 5000 && !afterQuit; waited += 100) {
    await sleep(100);
    afterQuit = await goodbye();
  }
  await page.screenshot({ path: path.join(shotDir, "quit.png") });
  check(!beforeQuit && afterQuit, `Quit ends the game with a note offering to play again (before ${beforeQuit}, after ${afterQuit})`);
  const reloaded = page.waitForNavigation({ timeout: 30000 }).then(() => true, () => false);
  await tap(page, [0.5, 0.5]);
  const again = (await reloaded) &&
    (await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 }).then(() => true, () => false));
  check(again && !(await goodbye()), "a tap on the note starts the game again");
  await phone.close();

  // The page's services, watched from the page: the share sheet (or the clipboard where there
  // is none) and new tabs are stubbed before the page's own script runs; the page's settings come
  // from the test's "settings" query, set before the page's script as an embedding page would.
  const watched = (withShareSheet) => (created) =>
      created.evaluateOnNewDocument((shareSheet) => {
        const given = new URLSearchParams(location.search).get("settings");
        if (given) window.zeplaraSettings = JSON.parse(given);
        window.opened = [];
        window.open = (...args) => {
          window.opened.push(args);
          return null;
        };
        window.shared = [];
        if (shareSheet) {
          navigator.canShare = () => true;
          navigator.share = (request) => {
            const files = (request.files || []).map((file) => ({ name: file.name, type: file.type, size: file.size }));
            window.shared.push({ title: request.title, text: request.text, files });
            return Promise.resolve();
          };
        } else {
          delete Navigator.prototype.share;
          delete Navigator.prototype.canShare;
        }
      }, withShareSheet);
  const withSettings = (query, settings) => `${query}${query ? "&" : "?"}settings=${encodeURIComponent(JSON.stringify(settings))}`;
  const posted = (where, text) => received.filter((post) => post.path === where && (!text || post.body.includes(text)));
  const until = async (ok, ms) => {
    for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) if (await ok()) return true;
    return ok();
  };
  // A file of the data folder as the page's IndexedDB holds it (what a reload reads back), as text.
  const inIndexedDb = (page, file) =>
    page.evaluate((name) => new Promise((resolve) => {
      const opened = indexedDB.open("/data");
      opened.onerror = () => resolve("");
      opened.onsuccess = () => {
        const db = opened.result;
        const done = (text) => {
          db.close();
          resolve(text);
        };
        try {
          const read = db.transaction("FILE_DATA").objectStore("FILE_DATA").get(name);
          read.onerror = () => done("");
          read.onsuccess = () => done(read.result && read.result.contents ? new TextDecoder().decode(read.result.contents) : "");
        } catch {
          done("");
        }
      };
    }), file);
  // Settings, "Give us feedback", "Not really", "Write to us", the text typed, Send.
  const sendOpinion = async (page, text) => {
    for (const at of [FEEDBACK_BUTTON, NOT_REALLY, WRITE_TO_US, OPINION_FIELD]) {
      await tap(page, at);
      await sleep(700);
    }
    await page.keyboard.type(text, { delay: 20 });
    await sleep(300);
    await tap(page, SEND);
  };

  // A phone with a share sheet and a deployment's endpoints.
  const online = await browser.createBrowserContext();
  const settings = { analyticsEndpoint: ANALYTICS, feedbackEndpoint: FEEDBACK, privacyUrl: PRIVACY, storeLink: STORE };
  page = await open(online, withSettings("", settings), watched(true));
  const loaded = await until(() => posted("/analytics", "GameLoaded").length > 0, 10000);
  const event = loaded ? JSON.parse(posted("/analytics", "GameLoaded")[0].body) : null;
  check(event && event.event === "GameLoaded" && event.params.platform === "mobile" && posted("/analytics")[0].type === "application/json",
    `the title posts GameLoaded to the analytics endpoint as JSON (${event ? JSON.stringify(event) : "nothing came"})`);
  await sleep(500);
  await tap(page, SHARE);
  await page.waitForFunction(() => window.shared.length > 0, { timeout: 5000 }).catch(() => {});
  const shared = await page.evaluate(() => window.shared);
  const sheet = shared[0];
  check(sheet && sheet.text === `Play this new Awesome game. ${STORE}` && sheet.title === "Share Zeplara with your friends.",
    `Share opens the share sheet with the game's text and store link (${JSON.stringify(sheet && { title: sheet.title, text: sheet.text })})`);
  check(sheet && sheet.files.length === 1 && sheet.files[0].type === "image/png" && sheet.files[0].size > 0,
    `and the game's picture (${JSON.stringify(sheet && sheet.files)})`);
  await tap(page, PRIVACY_BUTTON);
  await sleep(300);
  const opened = await page.evaluate(() => window.opened);
  check(opened.length === 1 && opened[0][0] === PRIVACY && opened[0][1] === "_blank",
    `Privacy opens the privacy page in a new tab (${JSON.stringify(opened)})`);
  // An opinion goes to the feedback endpoint as soon as it is sent.
  await page.goto(base + withSettings("?scene=Settings", settings));
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
  page.touch = await page.createCDPSession();
  await sleep(1000);
  await sendOpinion(page, "More levels please");
  const delivered = await until(() => posted("/feedback", "More levels please").length > 0, 5000);
  const opinion = delivered ? JSON.parse(posted("/feedback", "More levels please")[0].body) : null;
  check(opinion && opinion.message === "More levels please" && opinion.platform === "Web",
    `a sent opinion reaches the feedback endpoint (${opinion ? JSON.stringify(opinion) : "nothing came"})`);
  // The level select's settings, "Give us feedback" again, "Yes!" and "Yes!": the store page.
  for (const at of [LEVELS_SETTINGS, FEEDBACK_BUTTON, YES, YES]) {
    await tap(page, at);
    await sleep(700);
  }
  const store = await page.evaluate(() => window.opened);
  check(store.length === 1 && store[0][0] === STORE && store[0][1] === "_blank",
    `rating the game opens the store page in a new tab (${JSON.stringify(store)})`);
  await online.close();

  // A phone without a share sheet, and a page that names no feedback endpoint.
  const offline = await browser.createBrowserContext();
  await offline.overridePermissions(base, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  page = await open(offline, withSettings("", { storeLink: STORE }), watched(false));
  await sleep(1000);
  await tap(page, SHARE);
  const clipboard = async () => page.evaluate(() => navigator.clipboard.readText()).catch((error) => "unreadable: " + error.message);
  let copied = "";
  for (const end = Date.now() + 5000; Date.now() < end && !copied.includes("Awesome"); await sleep(200)) copied = await clipboard();
  check(copied === `Share Zeplara with your friends.\nPlay this new Awesome game. ${STORE}`,
    `without a share sheet Share puts the text on the clipboard (${JSON.stringify(copied)})`);
  await page.goto(base + withSettings("?scene=Settings", {}));
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
  page.touch = await page.createCDPSession();
  await sleep(1000);
  await sendOpinion(page, "Kept for later");
  const stored = await until(async () => (await inIndexedDb(page, "/data/feedback-outbox.db")).includes("Kept for later"), 10000);
  check(stored, "without a feedback endpoint the opinion is kept in the page's IndexedDB" + (stored ? "" : ": " + page.log.slice(-8).join("; ")));
  await sleep(500);
  check(posted("/feedback", "Kept for later").length === 0, "and it is not sent");
  // The outbox survives the reload: the page that names the endpoint sends what waited.
  await page.goto(base + withSettings("", { feedbackEndpoint: FEEDBACK }));
  const kept = await until(() => posted("/feedback", "Kept for later").length > 0, 10000);
  check(kept, "it waits in the outbox, across a reload, until a page names the endpoint");
  await offline.close();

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

  // The same with a gamepad, as the browser's Gamepad API offers one: a standard pad plugged in
  // before the game starts, the d-pad's right (button 15) and A (button 0) held.
  page = await open(level, "?scene=Level_1&steps=240", (created) =>
    created.evaluateOnNewDocument(() => {
      const pad = {
        id: "Stubbed pad", index: 0, connected: true, mapping: "standard", timestamp: 1, axes: [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
      };
      Object.defineProperty(navigator, "getGamepads", { value: () => [pad, null, null, null] });
      window.padHold = (buttons, down) => {
        for (const button of buttons) pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
        pad.timestamp += 1;
      };
    }));
  await sleep(300);
  await page.evaluate(() => window.padHold([15, 0], true));
  await sleep(1200);
  await page.screenshot({ path: path.join(shotDir, "level1-gamepad.png") });
  const padded = await summary(page);
  await page.evaluate(() => window.padHold([15, 0], false));
  const byPad = padded && padded.player && padded.player.position;
  check(start && byPad && byPad[0] > start[0] + 0.5 && byPad[1] > start[1] + 0.5,
    `a gamepad's d-pad and A move the pilot right and up (${start && start.join(", ")} left alone, ${byPad && byPad.join(", ")} on the pad)`);
  await level.close();

} finally {
  await browser.close();
  server.close();
  collector.close();
}
if (failures > 0) {
  console.log(`${failures} check(s) failed`);
  process.exit(1);
}
console.log("web smoke test passed");
