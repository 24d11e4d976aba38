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
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {launchChromium} from './chromium.mjs';
import {NativePane} from './native.mjs';
import {kPageFiles, Tab} from './page.mjs';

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
// Runs side by side: Chromium takes most of the time, in two or more
// processes for each run, so half the cores (2 to 4); more on two cores
// makes it no faster.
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

// The golden transcripts: every data/<name>.in beside its <name>.out under
// tests/. A transcript made with options (<name>.args) is the page's at the
// row width it names (--columns=40), and no transcript of the page with any
// other option; its input is run all the same.
function goldenTranscripts(dir = TESTS_DIR) {
  const found = [];
  for (const entry of fs.readdirSync(dir, {withFileTypes: true})) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) {
      found.push(...goldenTranscripts(full));
    } else if (path.basename(dir) === 'data' && entry.name.endsWith('.in')) {
      const stem = full.replace(/\.in$/, '');
      if (!fs.existsSync(`${stem}.out`)) continue;
      const args = fs.existsSync(`${stem}.args`) ?
          fs.readFileSync(`${stem}.args`, 'utf8').trim().split(/\s+/) : [];
      const columns = args.includes('--columns=40') ? 40 : 80;
      const otherOptions = args.filter((arg) => arg !== '--columns=40' && arg !== '--columns=80');
      found.push({
        name: path.basename(stem),
        input: fs.readFileSync(full, 'utf8'),
        output: fs.readFileSync(`${stem}.out`, 'utf8'),
        columns: otherOptions.length === 0 ? columns : null,
      });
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

// `keys` (as PageRun.type in page.mjs takes them) in the parts that typing
// on both splits them into.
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
    // Each key hands over one piece.
    await run.received(await run.type(part));
    await run.settled();
    const pieces = await run.recordedInput();
    native.send(encoder.encode(pieces.join('')));
    screen = await sameAsNative(run, native, `${when} (typed ${JSON.stringify(pieces.join(''))})`);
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

// A tab for `body`'s runs, closed after them, pass or fail.
async function withTab(body) {
  const tab = await Tab.open(browser);
  try {
    await body(tab);
  } finally {
    await tab.close();
  }
}

// Loads the page in `tab` (Tab.load's options beside it), or in a tab of
// its own; runs `body` on it and checks that the run stayed clean.
async function withPage(url, {tab = null, ...pageOptions}, body) {
  if (!tab) return withTab((own) => withPage(url, {tab: own, ...pageOptions}, body));
  const run = await tab.load(url, pageOptions);
  await body(run);
  await assertClean(run);
}

// The page and the native program side by side, `columns` wide, both at
// their first prompt when `body` gets them.
async function withRuns(columns, pageOptions, body) {
  const native = new NativePane(PROGRAM, {columns});
  try {
    await withPage(PAGE_URL, pageOptions, async (run) => {
      assert.equal((await run.state()).columns, columns);
      await sameAsNative(run, native, 'at the first prompt');
      await body(run, native);
    });
  } finally {
    native.close();
  }
}

// A golden transcript's input typed on both; a run still waiting then gets
// Ctrl-C. At the transcript's row width the rows must also be the
// transcript's, line for line.
async function goldenRun(transcript, columns, screenshot, tab) {
  const width = columns === 80 ? kWidePage : kNarrowPage;
  await withRuns(columns, {width, tab}, async (run, native) => {
    let screen = await typeOnBoth(run, native, [transcript.input], 'after the input');
    if (!screen.ended) {
      screen = await typeOnBoth(run, native, [['Control', 'c']], 'after Ctrl-C');
      assert.ok(screen.ended, 'Ctrl-C ends the run');
    }
    assert.equal(native.status(), 0);
    if (columns === transcript.columns) {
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
  const estimate =
      transcripts.find((g) => g.columns === 80 && g.output.includes('YOUR LIFE EXPECTANCY IS'));
  assert.ok(estimate, 'a golden transcript that reaches the final estimate');
  const cases = [];
  for (const columns of [80, 40]) {
    for (const transcript of transcripts) {
      const screenshot = columns === 80 && transcript === estimate ?
          path.join(OUTPUT, 'page-final-estimate.png') : null;
      cases.push([`${transcript.name} at ${columns} columns`, transcript, columns, screenshot]);
    }
  }
  // Each worker loads its runs in one tab; after a failed run, in a new one,
  // so that nothing of that run is left for the next.
  let next = 0;
  const worker = async () => {
    let tab = await Tab.open(browser);
    try {
      while (next < cases.length) {
        const [name, transcript, columns, screenshot] = cases[next++];
        await t.test(name, async () => {
          try {
            await goldenRun(transcript, columns, screenshot, tab);
          } catch (error) {
            await tab.close();
            tab = await Tab.open(browser);
            throw error;
          }
        });
      }
    } finally {
      await tab.close();
    }
  };
  await Promise.all(Array.from({length: kParallelRuns}, worker));
});

// Keys at the age prompt, as puppeteer names them, typed on both; the
// entry's rows and cursor must then be the same, before Enter and after it.
const kEditingCases = [
  ['Left, Del, Ins and a character inserted, End, Backspace',
   ['1234', ['ArrowLeft'], ['ArrowLeft'], ['Delete'], ['Insert'], '9', ['End'], ['Backspace']]],
  ['Esc erases the entry, Ctrl-End the rest of the line',
   ['55', ['Escape'], '47', ['ArrowLeft'], ['Control', 'End']]],
  ['Right over the entry, Tab, a character of the screen\'s set, Ctrl-Page Down',
   ['ab', ['ArrowLeft'], ['ArrowLeft'], ['ArrowRight'], ['Tab'], 'é½', ['Control', 'PageDown']]],
  ['an entry longer than the row, edited at its start',
   ['7'.repeat(60), ['Escape'], '6'.repeat(90), ['Insert'], ['ArrowLeft'], 'x']],
  ['an entry over two rows: the cursor up to the first and down again',
   ['5'.repeat(70), ...Array(60).fill(['ArrowLeft']), ...Array(50).fill(['ArrowRight']), ['End'],
    ...Array(40).fill(['ArrowLeft']), 'y', ['End'], ['Backspace']]],
];

test('editing keys: the same rows and cursor as on a terminal', {concurrency: kParallelRuns},
     async (t) => {
       await Promise.all(kEditingCases.map(([name, keys]) => t.test(name, () =>
           withRuns(80, {width: kWidePage}, async (run, native) => {
             await typeOnBoth(run, native, keys, 'after the keys');
             await typeOnBoth(run, native, ['\r'], 'after Enter');
           }))));
     });

// Keys the entry refuses: each rings the bell and leaves the line as it was
// (no part of an escape sequence typed into it). 'Alt+x' is ESC x; '€' has
// no code in the screen's character set.
const kRefusedKeys = [
  ['ArrowUp'], ['ArrowDown'], ['Home'], ['PageUp'], ['F5'], ['Alt', 'x'], ['Control', 'l'],
  ['Control', 'ArrowLeft'], ['Control', 'Home'], '€',
];

test('a refused key rings the bell and types nothing into the line', async () => {
  await withRuns(80, {width: kWidePage}, async (run, native) => {
    await typeOnBoth(run, native, ['7'], 'after 7');
    const before = await run.state();
    for (const key of kRefusedKeys) {
      const screen = await typeOnBoth(run, native, [key], `after ${key}`);
      assert.equal(screen.rows.find((row) => row.startsWith(kAgePrompt.trimEnd())),
                   `${kAgePrompt}7`, `the line after ${key}`);
    }
    assert.equal((await run.state()).bells - before.bells, kRefusedKeys.length,
                 'one bell for each refused key');
    const screen = await typeOnBoth(run, native, ['0\r'], 'after 0 and Enter');
    assert.ok(screen.rows.includes(`${kAgePrompt}70`));
  });
});

test('Ctrl-C breaks the run; the page says it has ended and starts a new one', async () => {
  await withRuns(80, {width: kWidePage}, async (run, native) => {
    const screen = await typeOnBoth(run, native, ['4', ['Control', 'c']], 'after Ctrl-C');
    assert.ok(screen.ended);
    assert.deepEqual(shownRows(screen.rows).slice(-2), [`${kAgePrompt}4`, '*Break*']);
    const page = run.page;
    assert.equal(await page.$eval('#status', (e) => e.textContent), 'The run has ended.');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'new-run');
    assert.equal(await page.$eval('#new-run', (e) => e.textContent), 'Start again');
    // Keys after the end go nowhere; Enter is the button's, and starts again.
    await run.type(['5']);
    assert.deepEqual(await run.recordedInput(), []);
    assert.deepEqual((await run.screen()).rows, screen.rows);

    await Promise.all([page.waitForNavigation(), run.type([['Enter']])]);
    await run.settled();
    const fresh = await run.screen();
    assert.equal(fresh.ended, false);
    assert.ok(!fresh.rows.includes('*Break*'));
    assert.equal(fresh.rows.filter((row) => row === kAgePrompt.trimEnd()).length, 1);
  });
});

// A static HTTP server on the loopback address for the page's files: it
// answers every request it gets and keeps its path. close() ends it and the
// connections the browser keeps open.
async function servePage() {
  const requests = [];
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css'};
  const server = http.createServer((request, response) => {
    requests.push(request.url);
    const name = request.url === '/' ? 'index.html' : request.url.slice(1);
    if (!kPageFiles.includes(name)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(name)]});
    response.end(fs.readFileSync(path.join(PAGE_DIR, name)));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const close = () => {
    server.close();
    server.closeAllConnections();
  };
  return {url: `http://127.0.0.1:${server.address().port}/`, requests, close};
}

test('served by a static host, the page asks it for its files alone and can send nothing',
     async () => {
       const host = await servePage();
       try {
         await withTab(async (tab) => {
           const run = await tab.load(host.url);
           await run.type(['70\r']);
           await run.settled();
           // Every way a page could send the answers: each is refused by the
           // page's policy before it leaves, and the host hears of none.
           const ways = ['fetch', 'xhr', 'beacon', 'websocket', 'image'];
           await run.page.evaluate(async () => {
             fetch('/sent?by=fetch').catch(() => {});
             const xhr = new XMLHttpRequest();
             xhr.open('GET', '/sent?by=xhr');
             xhr.send();
             navigator.sendBeacon('/sent?by=beacon', 'answers');
             new WebSocket(`ws://${location.host}/sent?by=websocket`);
             new Image().src = '/sent?by=image';
           });
           await run.page.waitForFunction(
               (count) => window.policyViolations.length >= count, {timeout: 5000}, ways.length);
           await sleep(300);
           const violations = (await run.state()).policyViolations;
           for (const way of ways) {
             assert.ok(violations.some((v) => v.includes(`by=${way}`)),
                       `${way} refused by the policy: ${violations}`);
           }
           assert.deepEqual([...host.requests].sort(), ['/', '/lifeexp.js', '/xterm.css', '/xterm.js']);
         });
       } finally {
         host.close();
       }
     });

test('the row width: 80 where 80 columns of the font fit, else 40 (smaller type below 40)',
     async () => {
       await withTab(async (tab) => {
         for (const [width, columns] of [[kWidePage, 80], [820, 80], [800, 40], [kNarrowPage, 40],
                                         [320, 40]]) {
           await withPage(PAGE_URL, {width, tab}, async (run) => {
             assert.equal((await run.state()).columns, columns, `a page ${width} pixels wide`);
             const right = await run.page.$eval('#terminal', (e) => e.getBoundingClientRect().right);
             assert.ok(right <= width, `the terminal fits a page ${width} pixels wide (${right})`);
           });
         }
       });
     });

// A phone, with screen reader mode off and on: a tap on the terminal gives
// it the keys, and text from the on-screen keyboard is typed into the entry.
for (const screenReader of [false, true]) {
  test(`a phone${screenReader ? ' in screen reader mode' : ''}: a tap on the terminal ` +
       'gives it the on-screen keyboard, which types answers', async () => {
    await withRuns(40, {width: 390, height: 844, mobile: true}, async (run, native) => {
      const page = run.page;
      if (screenReader) await page.tap('#screen-reader');
      await page.evaluate(() => document.activeElement.blur());
      const box = await page.$eval('#terminal', (e) => {
        const r = e.getBoundingClientRect();
        return {x: r.x + r.width / 2, y: r.y + r.height / 2};
      });
      await page.touchscreen.tap(box.x, box.y);
      assert.ok(await page.evaluate(
          () => document.activeElement.classList.contains('xterm-helper-textarea')));
      // An on-screen keyboard enters text without key events of its own
      // (Input.insertText), or composes it first and then commits it; at a
      // person's pace (the terminal finishes a composition in a timer).
      const session = await page.createCDPSession();
      const onScreen = async (method, text, extra = {}) => {
        await session.send(method, {text, ...extra});
        await sleep(50);
      };
      await onScreen('Input.insertText', '7');
      await onScreen('Input.imeSetComposition', '0', {selectionStart: 1, selectionEnd: 1});
      await onScreen('Input.insertText', '0');
      const screen = await typeOnBoth(run, native, [['Enter']], 'after 7, 0 and Enter');
      assert.ok(screen.rows.includes(`${kAgePrompt}70`), JSON.stringify(screen.rows));
    });
  });
}

test('screen reader mode: the screen\'s rows are there for a screen reader, and keys still work',
     async () => {
       await withPage(PAGE_URL, {}, async (run) => {
         const page = run.page;
         await page.click('#screen-reader');
         assert.equal(await page.$eval('#screen-reader', (e) => e.getAttribute('aria-pressed')), 'true');
         const tree = () => page.$eval('.xterm-accessibility-tree', (e) => e.textContent);
         await page.waitForFunction(
             (prompt) => document.querySelector('.xterm-accessibility-tree')?.textContent.includes(prompt),
             {timeout: 5000}, kAgePrompt.trimEnd());
         await run.type(['70\r']);
         await run.settled();
         await page.waitForFunction(
             () => document.querySelector('.xterm-accessibility-tree').textContent.includes('What is your sex?'),
             {timeout: 5000});
         assert.ok((await tree()).includes(`${kAgePrompt.trimEnd()} 70`));
       });
     });

test('the page shows the version that the native program\'s --version prints', async () => {
  const printed = execFileSync(PROGRAM, ['--version'], {encoding: 'utf8'});
  await withPage(PAGE_URL, {}, async (run) => {
    assert.equal(await run.page.$eval('#version', (e) => e.textContent), printed.split('\n')[0]);
  });
});
