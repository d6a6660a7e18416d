// Debian's Chromium, headless, driven by puppeteer-core (which never fetches
// a browser of its own), on the page served from 127.0.0.1.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const CHROMIUM = process.env.TROVAK_CHROMIUM ?? "/usr/bin/chromium";

export async function launchBrowser() {
  if (!fs.existsSync(CHROMIUM)) {
    throw new Error(`no Chromium at ${CHROMIUM}: scripts/install-deps installs Debian's chromium`);
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "trovak-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    args: [
      "--headless",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--autoplay-policy=no-user-gesture-required",
      // Chromium's sandbox refuses to start as root.
      ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
    ],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Opens the URL and waits until the run has ended (window.trovakExit) or
// could not start (window.trovakError). Page errors fail the wait.
export async function runPage(browser, url, { timeout = 120000 } = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(url);
  await waitForEnd(page, timeout, errors);
  return page;
}

export async function waitForEnd(page, timeout = 120000, errors = []) {
  await page.waitForFunction(() => window.trovakExit !== undefined || window.trovakError !== undefined,
    { timeout, polling: 50 });
  const error = await page.evaluate(() => window.trovakError);
  if (error) throw new Error(`the page could not run: ${error}`);
  if (errors.length) throw new Error(`errors in the page: ${errors.join("; ")}`);
}

// The result of a finished run.
export function results(page) {
  return page.evaluate(() => ({
    exit: window.trovakExit,
    frames: window.trovakFrames,
    stdout: window.trovakOutput,
    stderr: window.trovakErrors,
    trace: window.trovakTrace,
    tones: window.trovakTones,
    oscillator: window.trovakSpeaker.oscillator?.type ?? null,
    textScreens: window.trovakTextScreens(),
  }));
}

// A PNG data URL written as a file.
export function writeDataUrl(dataUrl, file) {
  const prefix = "data:image/png;base64,";
  if (!dataUrl?.startsWith(prefix)) throw new Error(`not a PNG data URL: ${String(dataUrl).slice(0, 40)}`);
  fs.writeFileSync(file, Buffer.from(dataUrl.slice(prefix.length), "base64"));
}
