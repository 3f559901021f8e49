// Figures of the page for docs/performance.md (a benchmark, not a test: nothing here fails on a
// slow machine). Headless chromium with SwiftShader, a phone-sized page as in the browser test.
//
//   node web/tests/page-bench.mjs [PAGE_FOLDER] [--loads N] [--level L] [--frames F] [--density D]
//
// - transfer: every file the page downloads, raw and gzip-compressed (level 9);
// - first frame: milliseconds from navigation to the first drawn frame, over N fresh profiles;
// - frames: the busiest level (default 17) in play after TAP TO START, F animation frames: the
//   time the browser spends in the game's frame callback, and the time between frames.

import { readFileSync, statSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launch, openGame, phonePage, query, serve, waitFor } from './browser.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const args = process.argv.slice(2);
function option(name, fallback) {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args.splice(at, 2)[1]) : fallback;
}
const loads = option('--loads', 5);
const level = option('--level', 17);
const frames = option('--frames', 600);
const density = option('--density', 2);  // device pixels per CSS pixel of the phone
const folder = resolve(args[0] || `${root}/build/web/page`);

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.max(0, Math.ceil(p * sorted.length) - 1))];
}
const ms = (v) => `${v.toFixed(1)} ms`;

// ---- transfer ---------------------------------------------------------------------------------
const files = ['index.html', 'chargelot.js', 'chargelot.wasm', 'chargelot.data'];
let raw = 0, packed = 0;
for (const file of files) {
  const bytes = readFileSync(`${folder}/${file}`);
  const gz = gzipSync(bytes, { level: 9 }).length;
  raw += statSync(`${folder}/${file}`).size;
  packed += gz;
  console.log(`transfer: ${file.padEnd(16)} ${(bytes.length / 1024).toFixed(0).padStart(6)} KiB, gzip ${(gz / 1024).toFixed(0).padStart(5)} KiB`);
}
console.log(`transfer: total ${(raw / 1048576).toFixed(2)} MiB, gzip ${(packed / 1048576).toFixed(2)} MiB`);

const server = await serve(folder);
const browser = await launch();
const log = [];
try {
  // ---- first frame ------------------------------------------------------------------------------
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const page = await phonePage(browser, log, density);
    times.push(await openGame(page, server.url));
    await page.context().close();
  }
  console.log(`first frame: median ${ms(percentile(times, 0.5))}, min ${ms(Math.min(...times))}, ` +
              `max ${ms(Math.max(...times))} over ${loads} fresh profiles`);

  // ---- the busiest level --------------------------------------------------------------------------
  const page = await phonePage(browser, log, density);
  await page.addInitScript(() => {
    // Every animation-frame callback timed: the game's whole frame (update and GL calls).
    const bench = window.chargelotBench = { costs: [], starts: [], on: false };
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((time) => {
      const start = performance.now();
      callback(time);
      if (bench.on) { bench.costs.push(performance.now() - start); bench.starts.push(start); }
    });
  });
  await openGame(page, server.url);
  await waitFor(page, 'the menu', (s) => s.state === 'Menu');
  // The saved level, set as the store keeps it (the record the game wrote for "Level").
  await page.evaluate((wanted) => new Promise((done, fail) => {
    const open = indexedDB.open('chargelot', 1);
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const records = open.result.transaction('prefs', 'readwrite').objectStore('prefs');
      const keys = records.getAllKeys();
      keys.onsuccess = () => {
        const key = keys.result.find((k) => k[1] === 'Level');
        if (!key) { fail(new Error('no saved level yet')); return; }
        records.put(wanted, key).onsuccess = () => done();
      };
    };
  }), level);
  await page.reload();
  await page.waitForFunction(() => window.chargelot && window.chargelot.firstFrameMs !== null, null, { timeout: 60000 });
  await waitFor(page, `level ${level} in the menu`, (s) => s.state === 'Menu' && s.savedLevel === level);
  await page.waitForTimeout(1500);
  const start = (await query(page, 'TapToStartButton')).point;
  await page.touchscreen.tap(start[0], start[1]);
  await waitFor(page, 'gameplay', (s) => s.state === 'Gameplay', 5000);
  await page.evaluate(() => { window.chargelotBench.on = true; });
  await page.waitForFunction((n) => window.chargelotBench.costs.length >= n, frames, { timeout: 600000, polling: 500 });
  const { costs, starts } = await page.evaluate(() => window.chargelotBench);
  const gaps = starts.slice(1).map((t, i) => t - starts[i]);
  const screen = (await query(page)).screen;
  console.log(`frames: level ${level}, ${costs.length} frames at ${screen[0]} x ${screen[1]} pixels: ` +
              `frame callback p50 ${ms(percentile(costs, 0.5))}, p99 ${ms(percentile(costs, 0.99))}, ` +
              `max ${ms(Math.max(...costs))}; time between frames p50 ${ms(percentile(gaps, 0.5))}, ` +
              `p99 ${ms(percentile(gaps, 0.99))}`);
} finally {
  await browser.close();
  server.stop();
}
