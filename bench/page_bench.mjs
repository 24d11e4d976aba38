// The browser edition's page, measured in headless Chromium:
//   node bench/page_bench.mjs [PAGE-DIR] [RUNS]
// PAGE-DIR is what `make web` built (build-web); RUNS page loads (10), each
// in a fresh Chromium with an empty profile, so every load is a cold one.
//
// - the page's size: its four files, raw, gzip -9 and brotli, as a static
//   host would send them;
// - open to first prompt: from the start of the navigation to the first
//   render of the terminal after the program first waits for a key (the
//   age prompt on screen), median and range over the loads;
// - key to screen: from a key's keydown event to the terminal's first
//   render that shows it (the cursor moved), over 20 keys in each load:
//   median and 90th percentile.
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import zlib from 'node:zlib';

import {launchChromium} from '../tests/browser/chromium.mjs';
import {kPageFiles} from '../tests/browser/page.mjs';

const pageDir = path.resolve(process.argv[2] || 'build-web');
const runs = Number(process.argv[3] || 10);
const kKeysPerRun = 20;

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}
const ms = (value) => `${value.toFixed(1)} ms`;
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

function sizes() {
  console.log('page size (raw, gzip -9, brotli):');
  const total = {raw: 0, gzip: 0, brotli: 0};
  for (const name of kPageFiles) {
    const bytes = fs.readFileSync(path.join(pageDir, name));
    const size = {
      raw: bytes.length,
      gzip: zlib.gzipSync(bytes, {level: 9}).length,
      brotli: zlib.brotliCompressSync(bytes, {
        params: {[zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY},
      }).length,
    };
    for (const key of Object.keys(total)) total[key] += size[key];
    console.log(`  ${name.padEnd(12)} ${kb(size.raw).padStart(9)} ${kb(size.gzip).padStart(9)} ` +
                `${kb(size.brotli).padStart(9)}`);
  }
  console.log(`  ${'total'.padEnd(12)} ${kb(total.raw).padStart(9)} ${kb(total.gzip).padStart(9)} ` +
              `${kb(total.brotli).padStart(9)}`);
}

// One cold load: the time to the first prompt, and the key latencies.
async function load() {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 1000, height: 800});
    await page.goto(pathToFileURL(path.join(pageDir, 'index.html')).href);
    await page.waitForFunction(() => window.lifeexp?.firstPromptAt !== null &&
                                   window.lifeexp?.phase === 'awaiting-key');
    const firstPrompt = await page.evaluate(() => window.lifeexp.firstPromptAt);
    await page.evaluate(() => {
      // Each key moves the cursor (a digit typed, or Backspace): the screen
      // is updated at the first render that shows it moved.
      window.keyLatencies = [];
      const buffer = window.lifeexp.terminal.buffer;
      let pressed = null;
      window.addEventListener('keydown', (e) => {
        pressed = {time: e.timeStamp, column: buffer.active.cursorX};
      }, true);
      window.lifeexp.terminal.onRender(() => {
        if (pressed === null || buffer.active.cursorX === pressed.column) return;
        window.keyLatencies.push(performance.now() - pressed.time);
        pressed = null;
      });
    });
    const latencies = [];
    for (let i = 0; i < kKeysPerRun; ++i) {
      await page.keyboard.press(i % 2 === 0 ? String(i % 10) : 'Backspace');
      await page.waitForFunction((count) => window.keyLatencies.length === count, {}, i + 1);
      latencies.push(await page.evaluate((index) => window.keyLatencies[index], i));
    }
    return {firstPrompt, latencies};
  } finally {
    await browser.close();
  }
}

sizes();
const firstPrompts = [];
const latencies = [];
for (let i = 0; i < runs; ++i) {
  const result = await load();
  firstPrompts.push(result.firstPrompt);
  latencies.push(...result.latencies);
}
console.log(`open to first prompt, ${runs} cold loads: median ${ms(quantile(firstPrompts, 0.5))} ` +
            `(${ms(Math.min(...firstPrompts))} to ${ms(Math.max(...firstPrompts))})`);
console.log(`key to screen, ${latencies.length} keys: median ${ms(quantile(latencies, 0.5))}, ` +
            `90th percentile ${ms(quantile(latencies, 0.9))}, most ${ms(Math.max(...latencies))}`);
