// The page's side of `make bench` (bench/run): mean milliseconds per frame of
// automatic runs in headless Chromium, and the page's size and load time.
//
// usage: node bench.mjs frames WEB_DIR WORK_DIR < jobs
//          each line of jobs: SCENE SHADING MENU_KEY (files in WORK_DIR);
//          prints one line each: the mean ms per frame
//        node bench.mjs load WEB_DIR
//          prints the page's size and its load time
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { launchBrowser, runPage } from "./browser.mjs";
import { serve } from "./serve.mjs";

const [mode, webDir, workDir] = process.argv.slice(2);
if (!["frames", "load"].includes(mode) || !webDir || (mode === "frames" && !workDir)) {
  console.error("usage: node bench.mjs frames WEB_DIR WORK_DIR < jobs | node bench.mjs load WEB_DIR");
  process.exit(2);
}

const mounts = [["/", webDir]];
if (workDir) mounts.push(["/work/", workDir]);
const { server, url } = await serve(mounts);
const browser = await launchBrowser();

// As the native rows measure: the automatic run headless and unpaced, with
// the frame statistics of the host.
async function framesJob(scene, shading, menuKey) {
  const keys = `keys-${menuKey}.txt`;
  fs.writeFileSync(path.join(workDir, keys), `type "  ${menuKey}"\n`);
  const files = fs.readdirSync(workDir).filter((name) => /\.(asc|tga|dat)$/i.test(name) && name !== keys &&
    (!/\.asc$/i.test(name) || name === scene));
  const query = `files=${files.map((name) => `work/${name}`).join(",")}` +
    `&args=--fps,0,--stats,${scene},${shading},2,3,1&keys=work/${keys}`;
  const page = await runPage(browser, `${url}index.html?${query}`, { timeout: 600000 });
  const stderr = await page.evaluate(() => window.trovakErrors);
  await page.close();
  const fps = /([0-9.]+) frames per second/.exec(stderr)?.[1];
  return fps && Number(fps) > 0 ? (1000 / Number(fps)).toFixed(3) : "-";
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

try {
  if (mode === "frames") {
    const jobs = fs.readFileSync(0, "utf8").split("\n").map((line) => line.trim()).filter(Boolean);
    for (const job of jobs) console.log(await framesJob(...job.split(/\s+/)));
  } else {
    const files = ["index.html", "trovak-page.js", "trovak.css", "trovak.js", "trovak.wasm"];
    const bytes = files.map((name) => fs.readFileSync(path.join(webDir, name)));
    const total = bytes.reduce((sum, b) => sum + b.length, 0);
    const gzipped = bytes.reduce((sum, b) => sum + zlib.gzipSync(b, { level: 9 }).length, 0);
    const wasm = bytes[4].length;
    // Each load in a fresh profile (nothing cached): from the page's start to
    // the first text the program prints, and to the end of the usage run.
    const firstText = [], ended = [];
    for (let i = 0; i < 5; ++i) {
      const fresh = i === 0 ? browser : await launchBrowser();
      const page = await runPage(fresh, `${url}index.html?args=`);
      const times = await page.evaluate(() => window.trovakTimes);
      firstText.push(times.firstOutput);
      ended.push(times.ended);
      await page.close();
      if (fresh !== browser) await fresh.close();
    }
    const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
    console.log(`Page: ${kb(total)} in ${files.length} files (${kb(wasm)} of them trovak.wasm), ` +
      `${kb(gzipped)} gzipped`);
    console.log(`Load from 127.0.0.1, fresh profile, median of 5: first text ${median(firstText).toFixed(0)} ms ` +
      `after the page's start, usage screen done ${median(ended).toFixed(0)} ms`);
  }
} finally {
  await browser.close();
  server.close();
}
