// The browser edition's page, measured in headless Chromium against its
// goals:
//   node bench/page_bench.mjs [PAGE-DIR] [RUNS]
// PAGE-DIR is what `make web` built (build-web); RUNS page loads (10) for
// each figure, each in a fresh Chromium with an empty profile, so every
// load is a cold one. "4x" is the CPU emulated four times slower, as a
// mid-range phone's (DevTools' CPU throttling).
//
// - the page's size: its four files, raw, gzip -9 and brotli, as a static
//   host would send them (goal: under 200 KB compressed); the manual's page
//   beside it;
// - open to first prompt: from the start of the navigation to the first
//   render of the terminal after the program first waits for a key (the
//   age prompt on screen), median over the loads (goals: 100 ms, and 300 ms
//   at 4x);
// - key to paint at 4x: from a key's keydown event to the terminal's first
//   render that shows it (the cursor moved), over 20 keys in each load, 95th
//   percentile (goal: one frame, 16.7 ms), with screen reader mode on (the
//   page's default) and off; beside it the first key of each load apart
//   from the others;
// - screen reader mode's cost: the main thread's busy time per key at 4x
//   (DevTools' TaskDuration over the 20 keys), on less off.
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import zlib from 'node:zlib';

import {launchChromium} from '../tests/browser/chromium.mjs';
import {kPageFiles} from '../tests/browser/page.mjs';

const pageDir = path.resolve(process.argv[2] || 'build-web');
const runs = Number(process.argv[3] || 10);
const kKeysPerRun = 20;
const kFrame = 1000 / 60;
const kGoals = {size: 200 * 1024, firstPrompt: 100, firstPromptSlow: 300, keyToPaint: kFrame};

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)];
}
const ms = (value) => `${value.toFixed(1)} ms`;
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const verdict = (value, goal) => (value <= goal ? 'meets' : 'MISSES');

function compressed(bytes) {
  return {
    raw: bytes.length,
    gzip: zlib.gzipSync(bytes, {level: 9}).length,
    brotli: zlib.brotliCompressSync(bytes, {
      params: {[zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY},
    }).length,
  };
}

function sizes() {
  console.log('page size (raw, gzip -9, brotli):');
  const total = {raw: 0, gzip: 0, brotli: 0};
  const line = (name, size) => console.log(`  ${name.padEnd(14)} ${kb(size.raw).padStart(9)} ` +
                                           `${kb(size.gzip).padStart(9)} ${kb(size.brotli).padStart(9)}`);
  for (const name of kPageFiles) {
    const size = compressed(fs.readFileSync(path.join(pageDir, name)));
    for (const key of Object.keys(total)) total[key] += size[key];
    line(name, size);
  }
  line('total', total);
  console.log(`  the page, gzip: ${kb(total.gzip)} (goal: under ${kb(kGoals.size)}: ` +
              `${verdict(total.gzip, kGoals.size)})`);
  line('lifeexp.1.html', compressed(fs.readFileSync(path.join(pageDir, 'lifeexp.1.html'))));
}

// One cold load at `slowdown`: the time to the first prompt, and with
// `keys` the key latencies and the main thread's busy time per key.
async function load({slowdown = 1, keys = false, screenReader = true} = {}) {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    const session = await page.createCDPSession();
    await session.send('Emulation.setCPUThrottlingRate', {rate: slowdown});
    await session.send('Performance.enable');
    await page.setViewport({width: 1000, height: 800});
    const url = pathToFileURL(path.join(pageDir, 'index.html')).href;
    await page.goto(screenReader ? url : `${url}#screen-reader=off`);
    await page.waitForFunction(() => window.lifeexp?.firstPromptAt !== null &&
                                   window.lifeexp?.phase === 'awaiting-key');
    const firstPrompt = await page.evaluate(() => window.lifeexp.firstPromptAt);
    if (!keys) return {firstPrompt};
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
    const busy = async () => (await session.send('Performance.getMetrics')).metrics
        .find((m) => m.name === 'TaskDuration').value * 1000;
    // Settled first: what the load left to do is not the keys'.
    await new Promise((resolve) => setTimeout(resolve, 500));
    const before = await busy();
    for (let i = 0; i < kKeysPerRun; ++i) {
      await page.keyboard.press(i % 2 === 0 ? String(i % 10) : 'Backspace');
      // Polled on a timer: polling at every frame would keep the page
      // drawing frames, and busy, between the keys.
      await page.waitForFunction((count) => window.keyLatencies.length === count, {polling: 20},
                                 i + 1);
    }
    // The accessibility tree is brought up to date shortly after the render.
    await new Promise((resolve) => setTimeout(resolve, 500));
    const perKey = ((await busy()) - before) / kKeysPerRun;
    const latencies = await page.evaluate(() => window.keyLatencies);
    return {firstPrompt, latencies, perKey};
  } finally {
    await browser.close();
  }
}

async function loads(count, options) {
  const results = [];
  for (let i = 0; i < count; ++i) results.push(await load(options));
  return results;
}

sizes();
for (const slowdown of [1, 4]) {
  const firstPrompts = (await loads(runs, {slowdown})).map((r) => r.firstPrompt);
  const goal = slowdown === 1 ? kGoals.firstPrompt : kGoals.firstPromptSlow;
  const median = quantile(firstPrompts, 0.5);
  console.log(`open to first prompt at ${slowdown}x, ${runs} cold loads: median ${ms(median)} ` +
              `(${ms(Math.min(...firstPrompts))} to ${ms(Math.max(...firstPrompts))}; goal ${ms(goal)}: ` +
              `${verdict(median, goal)})`);
}
const perKey = {};
for (const screenReader of [true, false]) {
  const results = await loads(runs, {slowdown: 4, keys: true, screenReader});
  const latencies = results.flatMap((r) => r.latencies);
  perKey[screenReader] = quantile(results.map((r) => r.perKey), 0.5);
  const p95 = quantile(latencies, 0.95);
  console.log(`key to paint at 4x, screen reader mode ${screenReader ? 'on' : 'off'}, ` +
              `${latencies.length} keys: median ${ms(quantile(latencies, 0.5))}, 95th percentile ` +
              `${ms(p95)} (goal ${ms(kGoals.keyToPaint)}: ${verdict(p95, kGoals.keyToPaint)}), ` +
              `most ${ms(Math.max(...latencies))}; main thread ${ms(perKey[screenReader])} a key`);
  // Each load's first key meets code not yet run (and WebAssembly not yet
  // compiled): one key in 20 here, one in a hundred or more in a whole run.
  const first = results.map((r) => r.latencies[0]);
  const rest = results.flatMap((r) => r.latencies.slice(1));
  console.log(`  the first key of each load: median ${ms(quantile(first, 0.5))}; ` +
              `the others: 95th percentile ${ms(quantile(rest, 0.95))}`);
}
console.log(`screen reader mode's cost at 4x: ${ms(perKey.true - perKey.false)} of main thread a key ` +
            `(goal: under a frame, ${ms(kFrame)}: ${verdict(perKey.true - perKey.false, kFrame)})`);
