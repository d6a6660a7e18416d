// One run of trovak two ways, natively (headless, the built program) and in
// the page, and what the two must share: exit status, standard output and
// error, the trace, the speaker's tones, and the pixels of every frame and
// text screen captured.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { runPage, results, writeDataUrl } from "./browser.mjs";

const HERE = path.dirname(fileURLToPath(import.meta.url));
export const ROOT = path.resolve(HERE, "../..");
export const BUILD = path.resolve(process.env.TROVAK_BUILD ?? path.join(ROOT, "build"));
export const WEB = path.resolve(process.env.TROVAK_WEB ?? path.join(BUILD, "web"));
export const SAMPLES = path.join(ROOT, "samples");
export const SHARED_DATA = path.resolve(process.env.TROVAK_SHARED_DATA ?? path.join(ROOT, "../shared/data"));
const TROVAK = path.join(BUILD, "trovak");
const FRAMEDIFF = path.join(BUILD, "framediff");

for (const [file, what] of [[TROVAK, "the native build (make build)"], [FRAMEDIFF, "the native build (make build)"],
  [path.join(WEB, "index.html"), "the page (make web)"], [path.join(WEB, "trovak.wasm"), "the page (make web)"]]) {
  if (!fs.existsSync(file)) throw new Error(`${file} is missing: the page tests need ${what}`);
}

// The time line depends on the host's clock: compared by its pattern.
const TIME_LINE = /^Time taken = [ 0-9]*[0-9]\.[0-9][0-9] seconds$/gm;
export const withoutTime = (text) => text.replace(TIME_LINE, "Time taken = * seconds");

// A case's folder under the served work folder: its files, key script and
// the captures of both runs.
export function caseFolder(work, name, files) {
  const folder = path.join(work, name);
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(path.join(folder, "files"), { recursive: true });
  for (const [fileName, content] of Object.entries(files)) {
    const target = path.join(folder, "files", fileName);
    if (typeof content === "string" && content.startsWith("@")) fs.copyFileSync(content.slice(1), target);
    else fs.writeFileSync(target, content);
  }
  return folder;
}

function listCaptures(folder, prefix) {
  if (!fs.existsSync(folder)) return [];
  return fs.readdirSync(folder).filter((name) => name.startsWith(prefix)).sort()
    .map((name) => path.join(folder, name));
}

// The native run in the case's folder: host options, then args.
export function runNative(folder, { args = [], keys } = {}) {
  const capture = path.join(folder, "native");
  const trace = path.join(folder, "native.trace");
  const options = ["--headless", "--capture", capture, "--trace", trace];
  if (keys !== undefined) options.push("--keys", "keys.txt");
  const run = spawnSync(TROVAK, [...options, ...args], {
    cwd: path.join(folder, "files"), encoding: "latin1", input: "", timeout: 60000,
  });
  if (run.error) throw run.error;
  return {
    exit: run.status,
    stdout: run.stdout,
    stderr: run.stderr,
    trace: fs.existsSync(trace) ? fs.readFileSync(trace, "latin1") : "",
    frames: listCaptures(capture, "frame-"),
    textScreens: listCaptures(capture, "text-"),
  };
}

// The same run in the page, unpaced as the headless run is; frames and text
// screens written beside the native ones.
export async function runWeb(browser, baseUrl, work, folder, { args = [], keys } = {}) {
  const served = `work/${path.relative(work, folder)}/files`;
  const names = fs.readdirSync(path.join(folder, "files")).filter((name) => name !== "keys.txt");
  // Lists as the page reads them: parts joined by commas, each encoded.
  const list = (parts) => parts.map(encodeURIComponent).join(",");
  let query = `files=${list(names.map((name) => `${served}/${name}`))}` +
    `&args=${list(["--fps", "0", ...args])}&capture=1&trace=1`;
  if (keys !== undefined) query += `&keys=${encodeURIComponent(`${served}/keys.txt`)}`;
  const page = await runPage(browser, `${baseUrl}index.html?${query}`);
  try {
    const result = await results(page);
    const capture = path.join(folder, "web");
    fs.mkdirSync(capture, { recursive: true });
    const frameUrls = await page.evaluate(() => {
      const urls = [];
      for (let n = 1; window.trovakFrame(n); ++n) urls.push(window.trovakFrame(n));
      return urls;
    });
    const textUrls = await page.evaluate(() => {
      const urls = [];
      for (let n = 1; window.trovakTextScreen(n); ++n) urls.push(window.trovakTextScreen(n));
      return urls;
    });
    result.frames = frameUrls.map((url, i) => {
      const file = path.join(capture, `frame-${String(i + 1).padStart(5, "0")}.png`);
      writeDataUrl(url, file);
      return file;
    });
    result.textScreens = textUrls.map((url, i) => {
      const file = path.join(capture, `text-${String(i + 1).padStart(5, "0")}.png`);
      writeDataUrl(url, file);
      return file;
    });
    return result;
  } finally {
    await page.close();
  }
}

export function samePixels(expected, actual) {
  const run = spawnSync(FRAMEDIFF, [expected, actual], { encoding: "utf8" });
  assert.equal(run.status, 0, `${actual} differs from ${expected}:\n${run.stdout}${run.stderr}`);
}

// The speaker's tones in the order the trace gives them (0 for nosound).
export const tracedTones = (trace) => trace.split("\n")
  .map((line) => /^sound (\d+)$/.exec(line)?.[1] ?? (line === "nosound" ? "0" : null))
  .filter((tone) => tone !== null).map(Number);

// Runs a case both ways and compares everything the two runs produced.
// frames: the frame numbers (from 1) to compare, or "all".
export async function expectSameAsNative(browser, baseUrl, work, name, definition) {
  // Without a key script of its own a case gets an empty one: the page's
  // keyboard would wait for a person, standard input for nothing.
  const { files, args = [], keys = "", frames = "all" } = definition;
  const folder = caseFolder(work, name, { ...files, "keys.txt": keys });
  const native = runNative(folder, { args, keys });
  const web = await runWeb(browser, baseUrl, work, folder, { args, keys });

  assert.equal(web.exit, native.exit, `${name}: exit status (stderr: ${native.stderr})`);
  assert.equal(withoutTime(web.stdout), withoutTime(native.stdout), `${name}: standard output`);
  assert.equal(web.stderr, native.stderr, `${name}: standard error`);
  assert.equal(web.trace, native.trace, `${name}: trace`);
  assert.deepEqual(web.tones, tracedTones(native.trace), `${name}: the speaker's tones`);
  if (web.tones.some((hertz) => hertz > 0)) assert.equal(web.oscillator, "square", `${name}: WebAudio's speaker`);
  assert.equal(web.frames.length, native.frames.length, `${name}: frames shown`);
  assert.equal(web.textScreens.length, native.textScreens.length, `${name}: text screens captured`);

  const chosen = frames === "all" ? native.frames.map((_, i) => i + 1) : frames;
  for (const n of chosen) {
    assert.ok(n >= 1 && n <= native.frames.length, `${name}: no frame ${n}`);
    samePixels(native.frames[n - 1], web.frames[n - 1]);
  }
  // The screen at the end holds the time line, which the two clocks may
  // put differently: every other text screen is compared.
  const timed = /^Time taken/m.test(native.stdout);
  const screens = timed ? native.textScreens.slice(0, -1) : native.textScreens;
  screens.forEach((screen, i) => samePixels(screen, web.textScreens[i]));
  return { native, web };
}
