// The page in headless Chromium against the native program: the same frames,
// text screens, messages and exit statuses for the same files, command line
// and keys; files dropped on the page; the page's own keyboard.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { launchBrowser, waitForEnd, writeDataUrl } from "./browser.mjs";
import {
  BUILD, ROOT, SAMPLES, SHARED_DATA, WEB, caseFolder, expectSameAsNative, runNative, samePixels, withoutTime,
} from "./compare.mjs";
import { serve } from "./serve.mjs";

// One triangle facing the default camera; no lights and no camera.
const TINY_SCENE = fs.readFileSync(path.join(ROOT, "tests/e2e/fixtures/tiny.asc"), "utf8");

// The text screens' keys and the menu choice, then a key that ends an
// automatic run once the given number of frames has been shown.
const keyScript = (typed, frames) =>
  `type "${typed}"\n` + (frames === undefined ? "" : `frame ${frames + 1}\ntype "x"\n`);

const SAMPLE_FILES = Object.fromEntries(fs.readdirSync(SAMPLES).map((name) => [name, `@${path.join(SAMPLES, name)}`]));
const sharedScene = (name) => path.join(SHARED_DATA, "asc", name);
const haveShared = (name) => fs.existsSync(sharedScene(name));

let browser, server, baseUrl, work;

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), "trovak-web-"));
  ({ server, url: baseUrl } = await serve([["/", WEB], ["/work/", work]]));
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

describe("frames of the page equal the native captures", { concurrency: 4 }, () => {
  // The third frame onwards of an automatic run differs for each of these.
  const cases = [];
  for (const screen of [1, 2, 3, 4]) {
    for (const shading of [1, 2, 3, 5, 6, 7, 9, 10]) {
      cases.push({ name: `small screen ${screen} shading ${shading}`, files: SAMPLE_FILES,
        args: ["small.asc", `${shading}`, "3", "5", "0"], keys: keyScript(`ab${screen}`, 3) });
    }
  }
  cases.push(
    { name: "scene screen 1 shading 9", files: SAMPLE_FILES, args: ["scene.asc", "9", "2", "3", "1"],
      keys: keyScript("ab1", 4) },
    { name: "scene screen 4 shading 5", files: SAMPLE_FILES, args: ["scene.asc", "5", "2", "3", "1"],
      keys: keyScript("ab4", 4) },
    { name: "textured screen 3 shading 9", files: SAMPLE_FILES, args: ["textured.asc", "9", "7", "11", "13"],
      keys: keyScript("ab3", 4) },
    // Names in other cases than the scene and textures.dat give them: found
    // as DOS finds them, in the page's folder in memory too.
    { name: "textured with lower-case names", args: ["TEXTURED.ASC", "9", "7", "11", "13"],
      files: Object.fromEntries(Object.entries(SAMPLE_FILES).map(([name, from]) => [name.toLowerCase(), from])),
      keys: keyScript("ab1", 3) },
    // The viewer: moving, turning and shading keys at chosen frames.
    { name: "viewer keys", files: SAMPLE_FILES, args: ["small.asc", "9"],
      keys: 'type "ab3"\nframe 2\ntap GreyUp\nframe 3\npress Alt GreyLeft\nframe 5\nrelease GreyLeft Alt\n' +
        "tap 5\nframe 6\npress Ctrl GreyDown\nframe 8\nrelease GreyDown Ctrl\ntap O\nframe 9\ntap Right\n" +
        "frame 10\npress Esc\n" },
    // Shift+C held beeps every frame: the tones the trace has, in WebAudio.
    { name: "viewer beeps", files: SAMPLE_FILES, args: ["small.asc", "5"],
      keys: 'type "ab1"\nframe 2\npress LShift C\nframe 4\nrelease C LShift\nframe 5\npress Esc\n' },
  );
  for (const [scene, screen, shading] of [["CITY.ASC", 1, 3], ["car01.asc", 4, 2], ["sphere01.asc", 2, 5]]) {
    cases.push({ name: `${scene} screen ${screen} shading ${shading}`, skip: !haveShared(scene),
      files: { [scene]: `@${sharedScene(scene)}` }, args: [scene, `${shading}`, "4", "6", "2"],
      keys: keyScript(`ab${screen}`, 3) });
  }
  for (const { name, skip, ...definition } of cases) {
    test(name, { skip: skip && "no shared data" }, () => expectSameAsNative(browser, baseUrl, work, name.replaceAll(" ", "_"), definition));
  }
});

describe("text screens and messages equal the native program's", { concurrency: 4 }, () => {
  const tiny = { "tiny.asc": TINY_SCENE };
  const manyObjects = { "many.asc": TINY_SCENE.repeat(12) };
  const cases = [
    { name: "usage", files: {}, args: [] },
    { name: "missing scene", files: {}, args: ["nosuch.asc", "5"] },
    { name: "counts help and menu", files: tiny, args: ["tiny.asc", "5"], keys: keyScript("abx5") },
    { name: "counts scrolled", files: manyObjects, args: ["many.asc", "5"], keys: keyScript("ab5") },
    { name: "no VBE", files: tiny, args: ["--vbe", "none", "tiny.asc", "5", "1"], keys: keyScript("ab2", 3) },
    { name: "mode 0x10F refused", files: tiny, args: ["--vbe-modes", "0x101,0x112", "tiny.asc", "5", "1"],
      keys: keyScript("ab2", 3) },
    { name: "timed run", files: tiny, args: ["tiny.asc", "5", "3", "5", "0"], keys: keyScript("ab1", 3) },
    { name: "help", files: {}, args: ["--help"] },
  ];
  for (const { name, ...definition } of cases) {
    test(name, () => expectSameAsNative(browser, baseUrl, work, name.replaceAll(" ", "_"), definition));
  }
});

describe("bad files get the native program's message and exit status", { concurrency: 4 }, () => {
  const brokenFace = TINY_SCENE.replace("A:0 B:1 C:2 AB:1 BC:1 CA:1", "");
  const cutShort = TINY_SCENE.slice(0, TINY_SCENE.indexOf("Vertex 1:") + 14);
  const shortImage = fs.readFileSync(path.join(SAMPLES, "CHECKER.TGA")).subarray(0, 600);
  const withoutLiteTable = Object.fromEntries(Object.entries(SAMPLE_FILES).filter(([name]) => name !== "CHECKER.dat"));
  const cases = [
    { name: "a face without A", files: { "broken.asc": brokenFace }, args: ["broken.asc", "5"],
      message: /^String "A" not found in file\.Exitting\.\.\.$/m },
    { name: "a scene cut short", files: { "cut.asc": cutShort }, args: ["cut.asc", "5"],
      message: /not found in file\.Exitting\.\.\.$/m },
    { name: "no textures.dat", files: { "tiny.asc": TINY_SCENE }, args: ["tiny.asc", "9"],
      message: /^Error opening file TEXTURES\.DAT$/m },
    { name: "a short TGA", files: { ...SAMPLE_FILES, "CHECKER.TGA": shortImage },
      args: ["textured.asc", "9", "1", "1", "1"], keys: keyScript("ab1", 2), message: /^Couldn't load CHECKER\.TGA$/m },
    { name: "no lighting table", files: withoutLiteTable, args: ["small.asc", "9", "1", "1", "1"],
      keys: keyScript("ab1", 2), message: /^Error opening file CHECKER\.dat$/m },
    { name: "a bad key script", files: { "tiny.asc": TINY_SCENE }, args: ["tiny.asc", "5"],
      keys: 'type "ab"\npress NoSuchKey\n', message: /^trovak: key script keys\.txt line 2: /m },
    { name: "the key script ends first", files: { "tiny.asc": TINY_SCENE }, args: ["tiny.asc", "5"],
      keys: keyScript("a"), message: /^trovak: no more keys \(key script ended\) while waiting for a key$/m },
    { name: "an unknown host option", files: {}, args: ["--colour", "tiny.asc"],
      message: /^trovak: unknown option --colour/m },
  ];
  for (const { name, message, ...definition } of cases) {
    test(name, async () => {
      const { native } = await expectSameAsNative(browser, baseUrl, work, name.replaceAll(" ", "_"), definition);
      assert.match(native.stdout + native.stderr, message);
    });
  }
});

// The page without a run in its URL, as a person meets it.
// The one-triangle scene dropped as a file of one's own, "mine.asc", and run in
// Gouraud shading.
async function runOwnTinyScene(page) {
  await page.evaluate((scene) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([scene], "mine.asc"));
    document.getElementById("drop-zone").dispatchEvent(
      new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, TINY_SCENE);
  await page.waitForFunction(() => document.getElementById("scene").value === "mine.asc");
  await page.select("#shading", "5");
  await page.click("#run");
}

async function openPage(query = "") {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.setViewport({ width: 1100, height: 1000 });
  await page.goto(`${baseUrl}index.html${query}`);
  await page.waitForFunction(() => ["idle", "running"].includes(document.getElementById("status").dataset.state));
  return { page, errors };
}

const waitForOutput = (page, text) =>
  page.waitForFunction((wanted) => (window.trovakOutput ?? "").includes(wanted), { polling: 20 }, text);
const waitForFrames = (page, count) =>
  page.waitForFunction((n) => window.trovakFrames >= n, { polling: 20 }, count);

test("a scene dropped on the page runs with the fields' command line", async () => {
  const { page, errors } = await openPage("?capture=1");
  try {
    // Dropped as a person drops files from a file manager.
    await page.evaluate((scene) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([scene], "Dropped.ASC"));
      const zone = document.getElementById("drop-zone");
      zone.dispatchEvent(new DragEvent("dragover", { dataTransfer: transfer, bubbles: true, cancelable: true }));
      zone.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, TINY_SCENE);
    await page.waitForFunction(() => document.getElementById("scene").value === "Dropped.ASC");
    await page.select("#shading", "5");
    await page.type("#angle-x", "3");
    await page.type("#angle-y", "5");
    await page.click("#run");
    // The page's keyboard: two text screens, then the menu's 320 x 200 x 256.
    await waitForOutput(page, "Press a key...");
    await page.keyboard.press("KeyA");
    await waitForOutput(page, "Rendering modes:");
    await page.keyboard.press("KeyB");
    await waitForOutput(page, "Video Modes");
    await page.keyboard.press("Digit1");
    await waitForFrames(page, 3);
    // 320 x 200 at its own size, shown at 4:3 as a monitor showed it.
    const graphics = await page.evaluate(() => {
      const screen = document.getElementById("screen");
      const { width, height } = screen.getBoundingClientRect();
      return { canvas: [screen.width, screen.height], ratio: width / height };
    });
    assert.deepEqual(graphics.canvas, [320, 200]);
    assert.ok(Math.abs(graphics.ratio - 4 / 3) < 0.01, `shown at ${graphics.ratio}`);
    await page.keyboard.press("KeyX");
    await waitForEnd(page, 60000, errors);
    const run = await page.evaluate(() => ({
      exit: window.trovakExit, stdout: window.trovakOutput, status: document.getElementById("status").textContent,
      canvas: [document.getElementById("screen").width, document.getElementById("screen").height],
      shown: (({ width, height }) => [width, height])(document.getElementById("screen").getBoundingClientRect()),
    }));
    assert.equal(run.exit, 0);
    assert.match(run.status, /exit status 0/);
    assert.match(run.stdout, /^Loading Dropped\.ASC\.\.\.$/m);
    // The text screen at the end, at its own size, shown at 4:3.
    assert.deepEqual(run.canvas, [720, 400]);
    assert.ok(Math.abs(run.shown[0] / run.shown[1] - 4 / 3) < 0.01, `shown ${run.shown}`);

    // Its first frames are the native program's for the same command line.
    const folder = caseFolder(work, "dropped", { "Dropped.ASC": TINY_SCENE, "keys.txt": keyScript("ab1", 2) });
    const native = runNative(folder, { args: ["Dropped.ASC", "5", "3", "5"], keys: true });
    assert.equal(native.exit, 0);
    assert.equal(withoutTime(run.stdout), withoutTime(native.stdout));
    for (const n of [1, 2]) {
      const file = path.join(folder, `web-frame-${n}.png`);
      writeDataUrl(await page.evaluate((k) => window.trovakFrame(k), n), file);
      samePixels(native.frames[n - 1], file);
    }
  } finally {
    await page.close();
  }
});

test("the page's keys: a quick tap is seen, a held key stops when the focus goes", async () => {
  const scene = fs.readFileSync(path.join(SAMPLES, "small.asc"));
  const folder = caseFolder(work, "keyboard", { "small.asc": scene });
  const { page, errors } = await openPage(`?capture=1&files=work/keyboard/files/small.asc&args=small.asc,5`);
  const frame = (n) => page.evaluate((k) => window.trovakFrame(k), n);
  const frameCount = () => page.evaluate(() => window.trovakFrames);
  try {
    await waitForOutput(page, "Press a key...");
    await page.keyboard.press("Space");
    await waitForOutput(page, "Rendering modes:");
    await page.keyboard.press("Enter");
    await waitForOutput(page, "Video Modes");
    await page.keyboard.press("Digit3");  // 640 x 480 x 256
    await waitForFrames(page, 3);
    const still = await frameCount();
    assert.equal(await frame(still), await frame(1), "nothing moves without a key");

    // Pressed and released in one event turn: the viewer still sees it held
    // for one frame, so the scene moves one step.
    await page.evaluate(() => {
      const screen = document.getElementById("screen");
      for (const type of ["keydown", "keyup"]) {
        screen.dispatchEvent(new KeyboardEvent(type, { code: "ArrowUp", key: "ArrowUp", bubbles: true }));
      }
    });
    await waitForFrames(page, still + 4);
    const moved = await frameCount();
    assert.notEqual(await frame(moved), await frame(still), "the tap moved the scene");
    assert.equal(await frame(moved), await frame(moved - 1), "one step only");

    // Held, the scene turns every frame, until the canvas loses the focus.
    await page.keyboard.down("ArrowLeft");
    await waitForFrames(page, moved + 3);
    const turning = await frameCount();
    assert.notEqual(await frame(turning), await frame(turning - 1), "a held key turns the scene");
    await page.evaluate(() => document.getElementById("run").focus());
    const blurred = await frameCount();
    await waitForFrames(page, blurred + 4);
    const after = await frameCount();
    assert.equal(await frame(after), await frame(after - 1), "released when the focus went");
    await page.keyboard.up("ArrowLeft");

    await page.focus("#screen");
    await page.keyboard.press("Escape");
    await waitForEnd(page, 60000, errors);
    assert.equal(await page.evaluate(() => window.trovakExit), 0);
  } finally {
    await page.close();
  }
});

test("the samples are listed, a sample runs from the fields with a link to itself, Run again starts afresh", async () => {
  const { page, errors } = await openPage();
  try {
    const scenes = await page.$$eval("#sample-scenes option", (options) => options.map((option) => option.value));
    assert.deepEqual(scenes.sort(), fs.readdirSync(SAMPLES).filter((name) => name.endsWith(".asc")).sort());
    await page.select("#scene", "scene.asc");
    await page.click("#run");
    await waitForOutput(page, "Press a key...");
    // A second run while the first waits for a key: the first is left behind.
    await page.select("#scene", "textured.asc");
    await page.select("#shading", "2");
    await page.type("#angle-x", "1");
    await page.click("#run");
    await waitForOutput(page, "Loading textured.asc...");
    await waitForOutput(page, "Press a key...");
    // Wireframe in an automatic run reads the scene alone: the link names it alone.
    const link = new URL(page.url());
    assert.equal(link.searchParams.get("args"), "textured.asc,2,1");
    assert.equal(link.searchParams.get("files"), "samples/textured.asc");
    const stdout = await page.evaluate(() => window.trovakOutput);
    assert.match(stdout, /^TROVAK - a viewer/);
    assert.match(stdout, /^Loading textured\.asc\.\.\.$/m);
    assert.doesNotMatch(stdout, /scene\.asc/);
    await page.keyboard.press("Escape");  // the counts screen takes any key
    await waitForOutput(page, "Rendering modes:");
    await page.keyboard.press("Escape");
    await waitForOutput(page, "Video Modes");
    await page.keyboard.press("Digit5");  // exit from the menu
    await waitForEnd(page, 60000, errors);
    assert.equal(await page.evaluate(() => window.trovakExit), 0);
  } finally {
    await page.close();
  }
});

test("a file the URL names that cannot be fetched is reported, and nothing runs", async () => {
  const page = await browser.newPage();
  try {
    await page.goto(`${baseUrl}index.html?files=work/nowhere/a.asc&args=a.asc`);
    await page.waitForFunction(() => window.trovakError !== undefined);
    assert.match(await page.evaluate(() => window.trovakError), /cannot fetch work\/nowhere\/a\.asc \(HTTP 404\)/);
    assert.equal(await page.evaluate(() => window.trovakExit), undefined);
  } finally {
    await page.close();
  }
});

test("host options that would write host files are refused in the page", async () => {
  for (const option of ["--capture", "--trace", "--record"]) {
    const page = await browser.newPage();
    try {
      await page.goto(`${baseUrl}index.html?args=${option},out.png,tiny.asc`);
      await waitForEnd(page, 60000);
      assert.equal(await page.evaluate(() => window.trovakExit), 2);
      assert.match(await page.evaluate(() => window.trovakErrors),
        new RegExp(`^trovak: option ${option} is not available in the page, which has no files to write`));
      assert.equal(await page.evaluate(() => window.trovakOutput), "");
    } finally {
      await page.close();
    }
  }
});

// What the address bar holds after a run from the fields: its link, naming the
// files of the samples that run can open and no others.
const linkedFiles = (page) => new URL(page.url()).searchParams.get("files")?.split(",").sort() ?? null;

test("a sample's link names the files its run uses, and runs the same again", async () => {
  const { page, errors } = await openPage();
  try {
    // The viewer with shading 9: the material list, its images and the
    // lighting table named after the first; phong.pal for the viewer's 7 key.
    await page.select("#scene", "textured.asc");
    await page.click("#run");
    await waitForOutput(page, "Press a key...");
    assert.deepEqual(linkedFiles(page), ["samples/BRICKS.TGA", "samples/CHECKER.TGA", "samples/CHECKER.dat",
      "samples/phong.pal", "samples/textured.asc", "samples/textures.dat"]);

    // Gouraud in an automatic run reads the scene alone.
    await page.select("#scene", "scene.asc");
    await page.select("#shading", "5");
    await page.type("#angle-x", "2");
    await page.click("#run");
    await waitForOutput(page, "Loading scene.asc...");
    assert.deepEqual(linkedFiles(page), ["samples/scene.asc"]);
    assert.equal(new URL(page.url()).searchParams.get("args"), "scene.asc,5,2");

    // An automatic textured run: the link alone (a fresh page) runs it to its end.
    await page.select("#scene", "small.asc");
    await page.select("#shading", "9");
    await page.click("#run");
    await waitForOutput(page, "Loading small.asc...");
    const link = page.url();
    assert.deepEqual(linkedFiles(page), ["samples/BRICKS.TGA", "samples/CHECKER.TGA", "samples/CHECKER.dat",
      "samples/small.asc", "samples/textures.dat"]);
    await page.goto(link);
    await waitForOutput(page, "Press a key...");
    await page.keyboard.press("KeyA");
    await waitForOutput(page, "Rendering modes:");
    await page.keyboard.press("KeyB");
    await waitForOutput(page, "Video Modes");
    await page.keyboard.press("Digit1");
    await waitForFrames(page, 3);
    await page.keyboard.press("KeyX");
    await waitForEnd(page, 60000, errors);
    assert.equal(await page.evaluate(() => window.trovakExit), 0);
    const stdout = await page.evaluate(() => window.trovakOutput);
    assert.match(stdout, /^Loaded CHECKER\.TGA$/m);
    assert.doesNotMatch(stdout, /Error opening|Couldn't load|No texture/);
  } finally {
    await page.close();
  }
});

test("after a run of your own files the address bar names no run, and says why", async () => {
  const { page, errors } = await openPage("?capture=1");
  try {
    await page.select("#scene", "scene.asc");
    await page.click("#run");
    await waitForOutput(page, "Press a key...");
    // No face of the scene names a material: textures.dat but no images.
    assert.deepEqual(linkedFiles(page), ["samples/phong.pal", "samples/scene.asc", "samples/textures.dat"]);
    assert.equal(await page.$eval("#link-note", (note) => note.hidden), true);

    await runOwnTinyScene(page);
    await waitForOutput(page, "Loading mine.asc...");
    // The page's own setting stays; nothing of the run, which no link can fetch.
    const address = new URL(page.url());
    assert.equal(address.search, "?capture=1");
    const note = await page.$eval("#link-note", (element) => ({ hidden: element.hidden, text: element.textContent }));
    assert.equal(note.hidden, false);
    assert.match(note.text, /own files cannot be linked/);
    await page.keyboard.press("Escape");
    await waitForOutput(page, "Rendering modes:");
    await page.keyboard.press("Escape");
    await waitForOutput(page, "Video Modes");
    await page.keyboard.press("Digit5");
    await waitForEnd(page, 60000, errors);

    // A reload runs nothing.
    await page.reload();
    await page.waitForFunction(() => document.getElementById("status").dataset.state === "idle");
    assert.equal(await page.evaluate(() => window.trovakExit), undefined);
  } finally {
    await page.close();
  }
});

const SCREENSHOTS = path.join(BUILD, "web-screenshots");

describe("the page fits the viewport", () => {
  // A run that has printed its counts: the status and the output in view.
  // With your own files the drop zone lists them and a note says that they
  // cannot be linked: a line or two more.
  const sizes = [[1280, 800, true], [1920, 1080, true], [390, 844, false]];
  for (const [width, height, wide, own] of [...sizes, [1280, 800, true, true], [390, 844, false, true]]) {
    test(`${width} x ${height}${own ? " with your own files" : ""}`, async () => {
      const page = await browser.newPage();
      try {
        await page.setViewport({ width, height });
        if (own) {
          await page.goto(`${baseUrl}index.html`);
          await page.waitForFunction(() => document.getElementById("status").dataset.state === "idle");
          await runOwnTinyScene(page);
          assert.equal(await page.$eval("#link-note", (note) => note.hidden), false);
        } else {
          await page.goto(`${baseUrl}index.html?files=samples/scene.asc&args=scene.asc,5`);
        }
        await waitForOutput(page, "Press a key...");
        const layout = await page.evaluate(() => {
          const box = (selector) => (({ left, top, right, bottom, width, height }) => ({ left, top, right, bottom, width, height }))(
            document.querySelector(selector).getBoundingClientRect());
          const { scrollWidth, scrollHeight, clientWidth, clientHeight } = document.scrollingElement;
          return { scrollWidth, scrollHeight, clientWidth, clientHeight,
            screen: box("#screen"), status: box("#status"), output: box("#output"), footer: box("footer") };
        });
        // Kept for a person to look at.
        fs.mkdirSync(SCREENSHOTS, { recursive: true });
        fs.writeFileSync(path.join(SCREENSHOTS, `page-${width}x${height}${own ? "-own" : ""}.png`),
          await page.screenshot());
        assert.ok(layout.scrollHeight <= layout.clientHeight, `scrolls down: ${JSON.stringify(layout)}`);
        assert.ok(layout.scrollWidth <= layout.clientWidth, `scrolls sideways: ${JSON.stringify(layout)}`);
        for (const part of ["screen", "status", "output", "footer"]) {
          const { left, top, right, bottom } = layout[part];
          assert.ok(left >= 0 && top >= 0 && right <= width && bottom <= height, `${part} out of view: ${JSON.stringify(layout[part])}`);
        }
        // Nothing lies over another: the status under the display, and in
        // one column the output under both.
        assert.ok(layout.status.top >= layout.screen.bottom, `status over the display: ${JSON.stringify(layout)}`);
        if (!wide) assert.ok(layout.output.top >= layout.status.bottom, `output over the status: ${JSON.stringify(layout)}`);
        assert.ok(Math.abs(layout.screen.width / layout.screen.height - 4 / 3) < 0.01, `screen ${JSON.stringify(layout.screen)}`);
        assert.ok(layout.output.height >= 60, `output ${layout.output.height} high`);
        // Wide: the display takes most of the height; narrow: the width.
        if (wide) assert.ok(layout.screen.height >= height * 0.75, `screen ${layout.screen.height} high`);
        else assert.ok(layout.screen.width >= width - 40, `screen ${layout.screen.width} wide`);
      } finally {
        await page.close();
      }
    });
  }
});
