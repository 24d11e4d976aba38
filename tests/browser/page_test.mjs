// The page in headless Chromium against the native program on a terminal.
//
// The page is opened from its files (file://) and typed into key by key;
// whatever its terminal hands to the program is typed on a tmux pane that
// runs the native program, and the two screens must be the same: every row
// (the scrolled-off ones too), the cursor, and whether the run has ended.
// Every golden transcript's input is run so, at 80 and at 40 columns.
//
// Environment: LIFEEXP_PROGRAM (the native program), LIFEEXP_PAGE_DIR (the
// page's files, `make web`), LIFEEXP_TEST_OUTPUT (where the screenshot of
// the final estimate goes; the page's directory when unset).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {launchChromium} from './chromium.mjs';
import {NativePane} from './native.mjs';
import {kPageFiles, PageRun} from './page.mjs';

const PROGRAM = process.env.LIFEEXP_PROGRAM;
const PAGE_DIR = process.env.LIFEEXP_PAGE_DIR;
const OUTPUT = process.env.LIFEEXP_TEST_OUTPUT || PAGE_DIR;
const TESTS_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const PAGE_URL = pathToFileURL(path.join(PAGE_DIR, 'index.html')).href;

// Page widths in CSS pixels: wide enough for 80 columns of the terminal's
// font, and one that is not (a phone turned sideways, a narrow window).
const kWidePage = 1000;
const kNarrowPage = 480;
const kAgePrompt = 'What is your age in years? ';
const kNativeWait = 10000;
const kParallelRuns = Math.max(2, Math.min(4, Math.floor(os.availableParallelism() / 2)));

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const encoder = new TextEncoder();

// The golden transcripts: every data/<name>.in beside its <name>.out under tests/.
function goldenTranscripts(dir = TESTS_DIR) {
  const found = [];
  for (const entry of fs.readdirSync(dir, {withFileTypes: true})) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) {
      found.push(...goldenTranscripts(full));
    } else if (path.basename(dir) === 'data' && entry.name.endsWith('.in')) {
      const out = full.replace(/\.in$/, '.out');
      if (fs.existsSync(out)) {
        found.push({
          name: entry.name.replace(/\.in$/, ''),
          input: fs.readFileSync(full, 'utf8'),
          output: fs.readFileSync(out, 'utf8'),
        });
      }
    }
  }
  return found.sort((a, b) => a.name.localeCompare(b.name));
}

// Where typing on both waits until the native program has caught up:
// before Ctrl-C, which a terminal turns into an interrupt that overtakes the
// keys typed before it, and after Esc, which a terminal takes as the Esc key
// only when nothing follows it within the key decoder's wait.
const isBreak = (key) => key === '\x03' || (Array.isArray(key) && key.join('+') === 'Control+c');
const isEscape = (key) => key === '\x1b' || (Array.isArray(key) && key.join('+') === 'Escape');

// `keys` (as PageRun.type takes them) in the parts that typing on both
// splits them into.
function typeAheadParts(keys) {
  const single = keys.flatMap((key) => typeof key === 'string' ? key.split(/([\x03\x1b])/) : [key]);
  const parts = [[]];
  for (const key of single.filter((k) => k.length > 0)) {
    if (isBreak(key) && parts[parts.length - 1].length > 0) parts.push([]);
    parts[parts.length - 1].push(key);
    if (isBreak(key) || isEscape(key)) parts.push([]);
  }
  return parts.filter((part) => part.length > 0);
}

// Both sides get the same keys: typed on the page, then what its terminal
// handed over typed on the native one. Returns the screen once both show it.
async function typeOnBoth(run, native, keys, when) {
  let screen = null;
  for (const part of typeAheadParts(keys)) {
    await run.type(part);
    await run.settled();
    const pieces = await run.recordedInput();
    native.send(encoder.encode(pieces.join('')));
    screen = await sameAsNative(run, native, when);
  }
  return screen;
}

// The page's screen, once the native terminal shows the same (it may take a
// moment there), or a failure that shows both.
async function sameAsNative(run, native, when) {
  const page = await run.screen();
  const deadline = Date.now() + kNativeWait;
  let shown = native.screen();
  while (!sameScreen(page, shown) && Date.now() < deadline) {
    await sleep(20);
    shown = native.screen();
  }
  assert.deepEqual(page, shown, `${when}: the page (actual) and the native program (expected)`);
  return page;
}

function sameScreen(a, b) {
  return JSON.stringify(a) === JSON.stringify(b);
}

// What every run must also show: only the page's own files loaded, no
// error, nothing refused by the page's security policy.
async function assertClean(run) {
  for (const url of run.requests) {
    assert.ok(url.startsWith('file://') && kPageFiles.includes(path.basename(fileURLToPath(url))) &&
                  path.dirname(fileURLToPath(url)) === path.resolve(PAGE_DIR),
              `request for something that is not one of the page's files: ${url}`);
  }
  assert.deepEqual(run.problems, []);
  assert.deepEqual((await run.state()).policyViolations, []);
}

// Rows as a screen shows them: blanks at their ends are not told apart
// from cells never written, and neither are blank rows at the end.
function shownRows(rows) {
  const kept = rows.map((row) => row.trimEnd());
  while (kept.length > 0 && kept[kept.length - 1] === '') kept.pop();
  return kept;
}

async function withRuns(columns, pageOptions, body) {
  const native = new NativePane(PROGRAM, {columns});
  const run = await PageRun.open(browser, PAGE_URL, pageOptions);
  try {
    assert.equal((await run.state()).columns, columns);
    await sameAsNative(run, native, 'at the first prompt');
    await body(run, native);
    await assertClean(run);
  } finally {
    native.close();
    await run.close();
  }
}

// A golden transcript's input typed on both; a run still waiting then gets
// Ctrl-C. At 80 columns the rows must also be the transcript's, line for line.
async function goldenRun(transcript, columns, screenshot) {
  const width = columns === 80 ? kWidePage : kNarrowPage;
  await withRuns(columns, {width}, async (run, native) => {
    let screen = await typeOnBoth(run, native, [transcript.input], 'after the input');
    if (!screen.ended) {
      screen = await typeOnBoth(run, native, [['Control', 'c']], 'after Ctrl-C');
      assert.ok(screen.ended, 'Ctrl-C ends the run');
    }
    assert.equal(native.status(), 0);
    if (columns === 80) {
      assert.deepEqual(shownRows(screen.rows), shownRows(transcript.output.split('\n')),
                       'the rows (actual) and the golden transcript (expected)');
    }
    if (screenshot) await run.page.screenshot({path: screenshot});
  });
}

test('every golden transcript, at 80 and at 40 columns, as on a terminal', {concurrency: kParallelRuns}, async (t) => {
  const transcripts = goldenTranscripts();
  assert.ok(transcripts.length > 0, `no golden transcripts found under ${TESTS_DIR}`);
  // The screenshot shows the page at a final estimate.
  const estimate = transcripts.find((g) => g.output.includes('YOUR LIFE EXPECTANCY IS'));
  assert.ok(estimate, 'a golden transcript that reaches the final estimate');
  const cases = [];
  for (const columns of [80, 40]) {
    for (const transcript of transcripts) {
      const screenshot = columns === 80 && transcript === estimate ?
          path.join(OUTPUT, 'page-final-estimate.png') : null;
      cases.push([`${transcript.name} at ${columns} columns`, transcript, columns, screenshot]);
    }
  }
  let next = 0;
  const worker = async () => {
    while (next < cases.length) {
      const [name, transcript, columns, screenshot] = cases[next++];
      await t.test(name, () => goldenRun(transcript, columns, screenshot));
    }
  };
  await Promise.all(Array.from({length: kParallelRuns}, worker));
});
