// The page in headless Chromium against the native program on a terminal.
//
// The page is opened from its files (file://) and typed into key by key;
// whatever its terminal hands to the program is typed on a tmux pane that
// runs the native program, and the two screens must be the same: every row
// (the scrolled-off ones too), the cursor and whether it shows, and whether
// the run has ended. Every golden transcript's input is run so, at 80 and at
// 40 columns; at the end the page's result line must say what the native
// run's report and screen say, and the transcript it saves must be the
// native --transcript's bytes.
//
// Environment: LIFEEXP_PROGRAM (the native program), LIFEEXP_PAGE_DIR (the
// page's files, `make web`), LIFEEXP_TEST_OUTPUT (where the screenshots go;
// the page's directory when unset).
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
import {kPageFiles, kTranscriptName, Tab} from './page.mjs';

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
  fs.mkdirSync(OUTPUT, {recursive: true});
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
// A saved transcript is the page's own blob: URL, which goes nowhere.
async function assertClean(run) {
  for (const url of run.requests) {
    if (url.startsWith('blob:null/')) continue;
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
// their first prompt when `body` gets them. The native program writes its
// transcript and its report into its pane's directory (native.transcript,
// native.report).
async function withRuns(columns, {url = PAGE_URL, ...pageOptions}, body) {
  const files = fs.mkdtempSync(path.join(os.tmpdir(), 'lifeexp-native-'));
  const transcript = path.join(files, 'transcript');
  const report = path.join(files, 'report.json');
  const native = new NativePane(PROGRAM, {columns, args: [`--transcript=${transcript}`, `--report=${report}`]});
  native.transcript = () => fs.readFileSync(transcript);
  native.report = () => JSON.parse(fs.readFileSync(report, 'utf8'));
  try {
    await withPage(url, pageOptions, async (run) => {
      assert.equal((await run.state()).columns, columns);
      await sameAsNative(run, native, 'at the first prompt');
      await body(run, native);
    });
  } finally {
    native.close();
    fs.rmSync(files, {recursive: true, force: true});
  }
}

// What the page says of a run's end, from the native run's report, and for
// an estimate from the last estimate on its screen as well.
function expectedResult(report, rows) {
  switch (report.ending.kind) {
    case 'estimate': {
      // At 40 columns "YEARS" may begin the next row.
      const shown = [...rows.join('\n').matchAll(/LIFE EXPECTANCY IS ?(\S+)\s+YEARS/g)];
      assert.equal(shown.at(-1)?.[1], report.final, 'the estimate on the native screen and in its report');
      return `Your estimate: ${report.final} years`;
    }
    case 'under-20':
      return 'No estimate: the questionnaire is for people at least 20 years old.';
    case 'break':
      return 'No estimate: the run was broken off with Ctrl-C.';
    case 'stop':
      return `No estimate: the run stopped with "${report.ending.message} in line ${report.ending.line}".`;
    default:
      throw new Error(`a page's run cannot end so: ${report.ending.kind}`);
  }
}

// Once both runs have ended: the page's result line against the native
// run's, and the transcript the page saves against the native --transcript.
async function assertSameEnd(run, native, screen) {
  const report = native.report();
  assert.equal((await run.state()).ending, report.ending.kind);
  assert.equal(await run.page.$eval('#result', (e) => e.textContent), expectedResult(report, screen.rows));
  assert.ok((await run.saveTranscript()).equals(native.transcript()),
            'the saved transcript (actual) and the native --transcript (expected)');
}

// A golden transcript's input typed on both; a run still waiting then gets
// Ctrl-C. At the transcript's row width the rows must also be the
// transcript's, line for line.
async function goldenRun(transcript, columns, tab) {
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
    await assertSameEnd(run, native, screen);
  });
}

test('every golden transcript, at 80 and at 40 columns, as on a terminal, with the same ' +
     'result line and transcript', {concurrency: kParallelRuns}, async (t) => {
  const transcripts = goldenTranscripts();
  assert.ok(transcripts.length > 0, `no golden transcripts found under ${TESTS_DIR}`);
  const cases = [];
  for (const columns of [80, 40]) {
    for (const transcript of transcripts) {
      cases.push([`${transcript.name} at ${columns} columns`, transcript, columns]);
    }
  }
  // Each worker loads its runs in one tab; after a failed run, in a new one,
  // so that nothing of that run is left for the next.
  let next = 0;
  const worker = async () => {
    let tab = await Tab.open(browser);
    try {
      while (next < cases.length) {
        const [name, transcript, columns] = cases[next++];
        await t.test(name, async () => {
          try {
            await goldenRun(transcript, columns, tab);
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

// A paste is one piece, taken in slices as a terminal's reads take it: a
// key whose bytes straddle two slices is still one key (Left split after
// its ESC is not Esc and "[D"), and the screen is the native program's for
// the same bytes. The paste mixes editing keys, refused ones and digits,
// seeded, so that keys straddle every slice boundary of its 20 KB.
test('a long paste: every key whole across its slices, the same screen as on a terminal',
     async () => {
       const kKeys = ['\x1b[D', '\x1b[C', '\x1b[3~', '\x1b[2~', '\x1b[F', '\x7f', '€', '\x1bx', '4', '2'];
       let seed = 20270104;
       const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648);
       const keys = ['7', ...'x'.repeat(253), '\x1b[D', '8']; // Left straddling the first boundary
       while (encoder.encode(keys.join('')).length < 20000) keys.push(kKeys[next() % kKeys.length]);
       await withRuns(80, {width: kWidePage}, async (run, native) => {
         await run.page.evaluate((text) => window.lifeexp.terminal.paste(text), keys.join(''));
         await run.received(1);
         await run.settled();
         assert.deepEqual(await run.recordedInput(), [keys.join('')], 'one piece, as pasted');
         // The native terminal gets it in parts of whole keys, as many as
         // one tmux command takes.
         for (let i = 0; i < keys.length; i += 500) native.send(encoder.encode(keys.slice(i, i + 500).join('')));
         await sameAsNative(run, native, 'after the paste');
         await typeOnBoth(run, native, ['\r'], 'after Enter');
       });
     });

// A paste of megabytes costs no more of the program's memory than a
// terminal's reads would (whole, 8 MB ran it out of memory and ended it),
// and the page goes on drawing while the program takes it (a turn every
// 64 KiB: 128 for 8 MiB); the run goes on, every key past the line's end
// refused.
test('a paste of 8 MB: the page draws on meanwhile, and the run goes on with every key past ' +
     'the line\'s end refused', async () => {
  const kSize = 8 * 1024 * 1024;
  await withPage(PAGE_URL, {}, async (run) => {
    const before = (await run.state()).bells;
    await run.page.evaluate((size) => {
      window.framesDuringPaste = 0;
      const count = () => {
        if (window.lifeexp.phase === 'awaiting-key') return;
        ++window.framesDuringPaste;
        requestAnimationFrame(count);
      };
      window.lifeexp.terminal.paste('4'.repeat(size));
      requestAnimationFrame(count);
    }, kSize);
    await run.page.waitForFunction(() => window.lifeexp.phase === 'awaiting-key', {timeout: 120000});
    const {frames, turns} = await run.page.evaluate(
        () => ({frames: window.framesDuringPaste, turns: window.lifeexp.turns}));
    assert.ok(turns >= 127 && frames >= 2, `${turns} turns, ${frames} frames drawn during the paste`);
    // The line, with the rows it wraps onto.
    const {rows} = await run.screen();
    const line = rows.slice(rows.findIndex((row) => row.startsWith(kAgePrompt))).join('');
    assert.match(line, /^What is your age in years\? 4+$/);
    const typed = line.length - kAgePrompt.length;
    assert.equal((await run.state()).bells - before, kSize - typed, 'every other key refused');
  });
});

test('Ctrl-C breaks the run; the page says how it ended and starts a new one', async () => {
  await withRuns(80, {width: kWidePage}, async (run, native) => {
    const screen = await typeOnBoth(run, native, ['4', ['Control', 'c']], 'after Ctrl-C');
    assert.ok(screen.ended);
    assert.deepEqual(shownRows(screen.rows).slice(-2), [`${kAgePrompt}4`, '*Break*']);
    const page = run.page;
    assert.equal(await page.evaluate(() => document.activeElement.id), 'new-run');
    await assertSameEnd(run, native, screen);
    assert.equal(await page.$eval('#part', (e) => e.textContent),
                 'The run ended during the opening questions (age and sex).');
    await page.focus('#new-run');
    assert.equal(await page.$eval('#new-run', (e) => e.textContent), 'Start again');
    // Keys after the end go nowhere; Enter is the button's, and starts
    // again without asking: nothing is lost.
    await run.type(['5']);
    assert.deepEqual(await run.recordedInput(), []);
    assert.deepEqual((await run.screen()).rows, screen.rows);

    await Promise.all([page.waitForNavigation(), run.type([['Enter']])]);
    await run.settled();
    const fresh = await run.screen();
    assert.equal(fresh.ended, false);
    assert.ok(!fresh.rows.includes('*Break*'));
    assert.equal(fresh.rows.filter((row) => row === kAgePrompt.trimEnd()).length, 1);
    assert.equal(await page.$eval('#result', (e) => e.textContent), '');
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


// The page at a width, once its program waits: the terminal's box, the
// body's content box, how wide the document scrolls, the font size.
async function layout(page) {
  return page.evaluate(() => {
    const box = document.getElementById('terminal').getBoundingClientRect();
    const body = document.body.getBoundingClientRect();
    const padding = parseFloat(getComputedStyle(document.body).paddingLeft);
    return {left: box.left - (body.left + padding), right: body.right - padding - box.right,
            terminalRight: box.right, scrollWidth: document.documentElement.scrollWidth,
            fontSize: window.lifeexp.fontSize};
  });
}

// The row width of a page loaded at a width: 80 columns wherever they fit
// at 14 px or more (a tablet's 768 px in portrait), else 40, in smaller
// type below what 40 need at the usual size; the terminal centred, and
// nothing to scroll sideways.
test('the row width: 80 where 80 columns fit at 14 px or more, else 40', async () => {
  await withTab(async (tab) => {
    for (const [width, columns] of [[1280, 80], [768, 80], [740, 80], [700, 40], [480, 40], [390, 40],
                                    [320, 40]]) {
      await withPage(PAGE_URL, {width, tab}, async (run) => {
        assert.equal((await run.state()).columns, columns, `a page ${width} pixels wide`);
        const shown = await layout(run.page);
        if (columns === 80) assert.ok(shown.fontSize >= 14, `${shown.fontSize} px at ${width}`);
        assert.ok(shown.terminalRight <= width && shown.scrollWidth <= width,
                  `the terminal fits a page ${width} pixels wide (${JSON.stringify(shown)})`);
        assert.ok(Math.abs(shown.left - shown.right) <= 1, `centred at ${width}: ${JSON.stringify(shown)}`);
      });
    }
  });
});

test('a phone turned mid-run keeps its 80 columns, in type that fits, with nothing to scroll sideways',
     async () => {
       await withRuns(80, {width: 844, height: 390, mobile: true}, async (run, native) => {
         await typeOnBoth(run, native, ['70\r'], 'after 70');
         for (const [width, height] of [[390, 844], [844, 390]]) {
           await run.page.setViewport({width, height, isMobile: true, hasTouch: true});
           await run.page.waitForFunction(
               (w) => document.documentElement.scrollWidth <= w &&
                   document.getElementById('terminal').getBoundingClientRect().right <= w,
               {timeout: 5000}, width);
           assert.equal((await run.state()).columns, 80);
           await sameAsNative(run, native, `turned to ${width}×${height}`);
         }
         assert.equal((await layout(run.page)).fontSize, 16, 'turned back, the usual size again');
       });
     });

// A phone, with screen reader mode off and on: a tap on the terminal gives
// it the keys, and text from the on-screen keyboard is typed into the entry.
for (const screenReader of [false, true]) {
  test(`a phone${screenReader ? ' in screen reader mode' : ''}: a tap on the terminal ` +
       'gives it the on-screen keyboard, which types answers', async () => {
    const url = screenReader ? PAGE_URL : `${PAGE_URL}#screen-reader=off`;
    await withRuns(40, {url, width: 390, height: 844, mobile: true}, async (run, native) => {
      const page = run.page;
      assert.equal(await page.evaluate(() => window.lifeexp.terminal.options.screenReaderMode),
                   screenReader);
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

// When the on-screen keyboard takes the lower part of the screen, the
// visual viewport shrinks (as a smaller viewport emulates it): the row the
// cursor is on is scrolled into what is left.
test('a phone\'s on-screen keyboard leaves the prompt row in view', async () => {
  await withRuns(40, {width: 390, height: 844, mobile: true}, async (run, native) => {
    await typeOnBoth(run, native, ['70\rm\r'], 'after the age and the sex');
    const cursorRowInView = () => run.page.evaluate(() => {
      const screen = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
      const row = screen.height / 24;
      const top = screen.top + window.lifeexp.terminal.buffer.active.cursorY * row;
      const view = window.visualViewport;
      return top >= view.offsetTop - 0.5 && top + row <= view.offsetTop + view.height + 0.5;
    });
    assert.ok(await cursorRowInView(), 'the prompt row in view before');
    await run.page.setViewport({width: 390, height: 360, isMobile: true, hasTouch: true});
    await run.page.waitForFunction(() => window.visualViewport.height <= 360, {timeout: 5000});
    await run.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    assert.ok(await cursorRowInView(), 'the prompt row in view with the keyboard up');
    await typeOnBoth(run, native, ['y\r'], 'after an answer with the keyboard up');
  });
});

// Screen reader mode is on at first; the choice, on or off, stays with the
// page's address (its fragment) through every new run, and nothing is
// stored. On, the screen's rows are in the accessibility tree.
test('screen reader mode: on at first, the rows in the accessibility tree, the choice kept ' +
     'across new runs', async () => {
  await withTab(async (tab) => {
    const page = tab.page;
    const treeHolds = async (text) => {
      const found = (node) => (node.name || '').includes(text) || (node.children || []).some(found);
      return found(await page.accessibility.snapshot({interestingOnly: false}));
    };
    const mode = () => page.evaluate(() => ({
      pressed: document.getElementById('screen-reader').getAttribute('aria-pressed'),
      terminal: window.lifeexp.terminal.options.screenReaderMode,
      hash: location.hash,
    }));
    const newRun = async (run) => {
      await Promise.all([page.waitForNavigation(), page.click('#new-run')]);
      await run.settled();
    };
    const treeShows = (text) => page.waitForFunction(
        (t) => document.querySelector('.xterm-accessibility-tree')?.textContent.includes(t),
        {timeout: 5000}, text);
    const run = await tab.load(PAGE_URL);
    assert.deepEqual(await mode(), {pressed: 'true', terminal: true, hash: ''});
    await treeShows(kAgePrompt.trimEnd());
    assert.ok(await treeHolds(kAgePrompt.trimEnd()), 'the prompt in the accessibility tree');
    await run.type(['70\r']);
    await run.settled();
    await treeShows('What is your sex?');
    assert.ok(await treeHolds(`${kAgePrompt.trimEnd()} 70`), 'the answer in the accessibility tree');

    await page.click('#screen-reader');
    assert.deepEqual(await mode(), {pressed: 'false', terminal: false, hash: '#screen-reader=off'});
    assert.equal(await treeHolds(kAgePrompt.trimEnd()), false, 'no rows in the tree with the mode off');
    // Answers typed: the page asks before it starts again.
    await page.click('#new-run');
    await Promise.all([page.waitForNavigation(), page.click('#confirm-new-run button[value=discard]')]);
    await run.settled();
    assert.deepEqual(await mode(), {pressed: 'false', terminal: false, hash: '#screen-reader=off'});

    await page.click('#screen-reader');
    assert.deepEqual(await mode(), {pressed: 'true', terminal: true, hash: '#screen-reader=on'});
    await newRun(run);
    assert.deepEqual(await mode(), {pressed: 'true', terminal: true, hash: '#screen-reader=on'});
    await treeShows(kAgePrompt.trimEnd());
    assert.ok(await treeHolds(kAgePrompt.trimEnd()), 'the prompt in the tree after a new run');
    assert.deepEqual(await page.evaluate(() => [localStorage.length, sessionStorage.length, document.cookie]),
                     [0, 0, '']);
    await assertClean(tab.run);
  });
});

// Keyboard alone: Tab reaches the terminal; there Tab and Shift-Tab are
// the program's (blanks, and a refused key); F6 leaves for the buttons and
// comes back; the run goes on as on a terminal.
test('keyboard only: into the terminal with Tab, out to the buttons with F6 and back', async () => {
  await withRuns(80, {width: kWidePage}, async (run, native) => {
    const page = run.page;
    const focused = () => page.evaluate(() => document.activeElement.id ||
        document.activeElement.className);
    await page.evaluate(() => document.activeElement.blur());
    let presses = 0;
    while (!(await focused()).includes('xterm-helper-textarea')) {
      assert.ok(++presses <= 8, `Tab reaches the terminal (at ${await focused()})`);
      await run.press('Tab');
    }
    await typeOnBoth(run, native, ['7', ['Tab']], 'after 7 and Tab');
    const bells = (await run.state()).bells;
    await typeOnBoth(run, native, [['Shift', 'Tab']], 'after Shift-Tab');
    assert.equal((await run.state()).bells, bells + 1, 'Shift-Tab is refused with the tone');
    assert.ok((await focused()).includes('xterm-helper-textarea'), 'Tab and Shift-Tab stay in the terminal');

    await run.press('F6');
    assert.equal(await focused(), 'new-run', 'F6 moves out to the buttons');
    await run.press('Tab');
    assert.equal(await focused(), 'screen-reader');
    await run.press('Tab');
    assert.equal(await focused(), 'save');
    await run.press('F6');
    assert.ok((await focused()).includes('xterm-helper-textarea'), 'F6 moves back into the terminal');
    assert.deepEqual(await run.recordedInput(), [], 'F6 is not a key of the program\'s');
    const screen = await typeOnBoth(run, native, [['Escape'], '70\r'], 'after Esc, 70 and Enter');
    assert.ok(screen.rows.includes(`${kAgePrompt}70`));
  });
});

test('"New run" during a run asks first: going on keeps the answers, starting again drops them',
     async () => {
       await withRuns(80, {width: kWidePage}, async (run, native) => {
         const page = run.page;
         await typeOnBoth(run, native, ['70\r'], 'after 70');
         await page.click('#new-run');
         assert.ok(await page.$eval('#confirm-new-run', (e) => e.open), 'the question is asked');
         // Esc, or the button to go on: the run as it was, with the keys back.
         await run.press('Escape');
         assert.equal(await page.$eval('#confirm-new-run', (e) => e.open), false);
         await page.waitForFunction(
             () => document.activeElement.classList.contains('xterm-helper-textarea'), {timeout: 5000});
         await typeOnBoth(run, native, ['m'], 'after m');
         await page.click('#new-run');
         await page.click('#confirm-new-run button[value=keep]');
         await page.waitForFunction(
             () => document.activeElement.classList.contains('xterm-helper-textarea'), {timeout: 5000});
         await typeOnBoth(run, native, ['\r'], 'after Enter');
         await page.click('#new-run');
         await Promise.all([page.waitForNavigation(),
                            page.click('#confirm-new-run button[value=discard]')]);
         await run.settled();
         const fresh = await run.screen();
         assert.equal(fresh.rows.filter((row) => row.startsWith('What is')).length, 1,
                      JSON.stringify(fresh.rows));
       });
     });

// Refused keys in a burst: the tones follow one another, as a speaker
// plays them, and a burst sounds no more than half a second of them. Every
// oscillator the page starts is recorded, with its frequencies.
test('a burst of refused keys: its tones one after another, 1000 then 500 Hz, and capped',
     async () => {
       await withTab(async (tab) => {
         await tab.page.evaluateOnNewDocument(() => {
           window.oscillators = [];
           const setValueAtTime = AudioParam.prototype.setValueAtTime;
           AudioParam.prototype.setValueAtTime = function (value, time) {
             if (this.owner) this.owner.steps.push([value, time]);
             return setValueAtTime.call(this, value, time);
           };
           const createOscillator = AudioContext.prototype.createOscillator;
           AudioContext.prototype.createOscillator = function () {
             const oscillator = createOscillator.call(this);
             const record = {steps: [], start: null, stop: null};
             oscillator.frequency.owner = record;
             const start = oscillator.start;
             oscillator.start = function (when) {
               record.start = when;
               record.at = this.context.currentTime;
               window.oscillators.push(record);
               return start.call(this, when);
             };
             const stop = oscillator.stop;
             oscillator.stop = function (when) {
               record.stop = when;
               return stop.call(this, when);
             };
             return oscillator;
           };
         });
         for (const count of [300, 10000]) {
           await withPage(PAGE_URL, {tab}, async (run) => {
             await run.page.evaluate((text) => window.lifeexp.terminal.paste(text), '€'.repeat(count));
             await run.settled();
             assert.equal((await run.state()).bells, count, 'the program refused every key');
             const tones = await run.page.evaluate(() => window.oscillators);
             // The audio clock runs while the keys are handled: a few more
             // tones may fit, each queued no more than half a second ahead.
             assert.ok(tones.length >= 1 && tones.length <= 12, `${tones.length} tones for ${count} keys`);
             for (let i = 0; i < tones.length; ++i) {
               const {steps, start, stop} = tones[i];
               assert.deepEqual(steps.map(([hz]) => hz), [1000, 500]);
               assert.ok(Math.abs(steps[0][1] - start) < 1e-6 && Math.abs(steps[1][1] - start - 0.055) < 1e-6 &&
                         Math.abs(stop - start - 0.11) < 1e-6, JSON.stringify(tones[i]));
               if (i > 0) assert.ok(start >= tones[i - 1].stop - 1e-6, 'one after another');
               assert.ok(start - tones[i].at <= 0.5 + 1e-6, `queued half a second ahead at most: ${JSON.stringify(tones[i])}`);
             }
           });
         }
       });
     });

// The look, in both colour schemes: a light page around the terminal where
// the person prefers light; the terminal light grey on black either way;
// its edge and its focus ring 3:1 or more against the page; and no
// blinking where motion is reduced.
function luminance(color) {
  const [r, g, b] = color.match(/[\d.]+/g).slice(0, 3).map((c) => {
    const v = Number(c) / 255;
    return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
function contrast(a, b) {
  const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}

test('colour schemes and reduced motion: the page light or dark, the terminal grey on black, ' +
     'its edge and focus visible', async () => {
  await withTab(async (tab) => {
    for (const [scheme, motion] of [['dark', 'no-preference'], ['light', 'reduce']]) {
      await tab.page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme},
                                           {name: 'prefers-reduced-motion', value: motion}]);
      await withPage(PAGE_URL, {tab}, async (run) => {
        const look = await run.page.evaluate(() => {
          const style = (selector) => getComputedStyle(document.querySelector(selector));
          const terminal = style('#terminal');
          const text = [...document.querySelectorAll('#terminal .xterm-rows span')]
              .find((e) => e.textContent.includes('What is your age'));
          return {
            page: style('html').backgroundColor,
            edge: terminal.borderTopColor,
            inside: terminal.backgroundColor,
            ring: terminal.outlineColor,
            ringStyle: terminal.outlineStyle,
            ringWidth: parseFloat(terminal.outlineWidth),
            text: getComputedStyle(text || document.querySelector('#terminal .xterm-rows')).color,
            blink: window.lifeexp.terminal.options.cursorBlink,
          };
        });
        const light = luminance(look.page) > 0.5;
        assert.equal(light, scheme === 'light', `the page in the ${scheme} scheme: ${look.page}`);
        assert.equal(look.inside, 'rgb(0, 0, 0)');
        assert.equal(look.text, 'rgb(170, 170, 170)', 'light grey text');
        assert.ok(contrast(look.edge, look.page) >= 3 && contrast(look.edge, look.inside) >= 3,
                  `the edge ${look.edge} against ${look.page} and ${look.inside}`);
        assert.ok(look.ringStyle !== 'none' && look.ringWidth >= 2 && contrast(look.ring, look.page) >= 3,
                  `the focus ring ${JSON.stringify(look)}`);
        assert.equal(look.blink, motion !== 'reduce', 'the cursor blinks unless motion is reduced');
      });
    }
  });
});

// The cursor blinks half a second on and half off, is on again at each
// key, and stands still where motion is reduced; between the blinks the
// idle page draws nothing (a CSS animation would have it draw every frame,
// each with a style pass). Sampled 30 times, 50 ms apart.
test('the cursor blinks twice a second, on at each key, and the idle page draws nothing between',
     async () => {
       await withTab(async (tab) => {
         for (const motion of ['no-preference', 'reduce']) {
           await tab.page.emulateMediaFeatures([{name: 'prefers-reduced-motion', value: motion}]);
           await withPage(PAGE_URL, {tab}, async (run) => {
             const page = run.page;
             await page.evaluate(() => {
               window.cursorDrawn = () => {
                 const cursor = document.querySelector('#terminal .xterm-rows .xterm-cursor');
                 const style = getComputedStyle(cursor);
                 return cursor.classList.contains('xterm-cursor-underline') ?
                     style.borderBottomStyle !== 'hidden' : style.backgroundColor === 'rgb(170, 170, 170)';
               };
             });
             const session = await page.createCDPSession();
             await session.send('Performance.enable');
             const stylePasses = async () => (await session.send('Performance.getMetrics')).metrics
                 .find((m) => m.name === 'RecalcStyleCount').value;
             const before = await stylePasses();
             const {seen, seconds} = await page.evaluate(async () => {
               const drawn = [];
               const start = performance.now();
               for (let i = 0; i < 30; ++i) {
                 drawn.push(window.cursorDrawn());
                 await new Promise((resolve) => setTimeout(resolve, 50));
               }
               return {seen: drawn, seconds: (performance.now() - start) / 1000};
             });
             const passes = (await stylePasses()) - before;
             if (motion === 'reduce') {
               assert.ok(seen.every((on) => on), `still where motion is reduced: ${seen}`);
               return;
             }
             // On and off at least once each, and no more often than every
             // half second (the samples take longer on a busy machine).
             const changes = seen.filter((on, i) => i > 0 && on !== seen[i - 1]).length;
             assert.ok(changes >= 2 && changes <= seconds / 0.45 + 1, `blinks in ${seconds} s: ${seen}`);
             // Two for each blink and a few more, not one a frame (60 a second).
             assert.ok(passes <= 4 * seconds + 5, `${passes} style passes in ${seconds} s of blinking`);
             await page.waitForFunction(() => !window.cursorDrawn(), {polling: 10});
             await run.typeText('7');
             assert.ok(await page.evaluate(async () => {
               await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
               return window.cursorDrawn();
             }), 'on after a key');
           });
         }
       });
     });

// Printing prints the whole run, the transcript the page keeps: the same
// text as the native --transcript, over as many pages as it takes.
test('printing prints the whole transcript, not the terminal\'s last rows', async () => {
  const complete = goldenTranscripts().find((g) => g.columns === 80 &&
                                               g.output.includes('YOUR LIFE EXPECTANCY IS'));
  await withRuns(80, {width: kWidePage}, async (run, native) => {
    const screen = await typeOnBoth(run, native, [complete.input], 'after the input');
    assert.ok(screen.ended);
    await run.page.emulateMediaType('print');
    const printed = await run.page.evaluate(() => ({
      transcript: getComputedStyle(document.getElementById('transcript')).display,
      terminal: getComputedStyle(document.getElementById('terminal')).display,
      text: document.getElementById('transcript').textContent,
      result: getComputedStyle(document.getElementById('result')).display,
    }));
    assert.equal(printed.transcript, 'block');
    assert.equal(printed.terminal, 'none');
    assert.equal(printed.result, 'block');
    assert.equal(printed.text, native.transcript().toString('utf8'));
    const pdf = Buffer.from(await run.page.pdf({format: 'A4'})).toString('latin1');
    const pages = pdf.match(/\/Type\s*\/Page[^s]/g).length;
    assert.ok(pages >= 2, `${pages} printed pages for ${printed.text.split('\n').length} lines`);
    await run.page.emulateMediaType('screen');
  });
});

// Three widths, a desktop's, a tablet's and a phone's: the part of the
// questionnaire named beside the terminal at every answer (from the
// headings on the native screen), the result at the end, and screenshots
// at the first prompt and at the end in the test output.
test('a whole run at 1280, 768 and 390 pixels: the part being asked, the result, screenshots',
     async () => {
       const complete = goldenTranscripts().find((g) => g.columns === 80 &&
                                                    g.output.includes('YOUR LIFE EXPECTANCY IS'));
       const romans = ['I', 'II', 'III', 'IV'];
       const sentence = (title) => title.charAt(0) + title.slice(1).toLowerCase();
       for (const [width, height, mobile, columns] of [[1280, 800, false, 80], [768, 1024, true, 80],
                                                       [390, 844, true, 40]]) {
         await withRuns(columns, {width, height, mobile}, async (run, native) => {
           await run.page.screenshot({path: path.join(OUTPUT, `page-${width}-first-prompt.png`)});
           let screen = null;
           for (const line of complete.input.split(/(?<=\n)/)) {
             if (screen) {
               const headings = screen.rows.map((row) => row.match(/^PART (I|II|III|IV):\s+(.*)$/))
                   .filter(Boolean);
               const last = headings.at(-1);
               const expected = last ? `Now: part ${last[1]} of IV, ${sentence(last[2])}` :
                   'Now: the opening questions (age and sex)';
               assert.equal(await run.page.$eval('#part', (e) => e.textContent), expected);
               assert.ok(!last || romans.includes(last[1]));
             }
             screen = await typeOnBoth(run, native, [line], `after ${JSON.stringify(line)}`);
             if (screen.ended) break;
           }
           assert.ok(screen.ended);
           assert.equal(await run.page.$eval('#part', (e) => e.textContent), 'All four parts answered.');
           await assertSameEnd(run, native, screen);
           await run.page.focus('#new-run');
           await run.page.screenshot({path: path.join(OUTPUT, `page-${width}-end.png`)});
         });
       }
     });

// The manual as a page of its own beside the questionnaire, in a tab of
// its own so that a run in progress stays, under the same policy: it loads
// nothing but itself and can send nothing.
test('the manual\'s page: opened beside the run, under the same policy, loading nothing else',
     async () => {
       const policy = (html) => html.match(/<meta http-equiv="Content-Security-Policy"[^>]*>/)?.[0];
       const manual = fs.readFileSync(path.join(PAGE_DIR, 'lifeexp.1.html'), 'utf8');
       assert.ok(policy(manual), 'the manual\'s page has a policy');
       assert.equal(policy(manual), policy(fs.readFileSync(path.join(PAGE_DIR, 'index.html'), 'utf8')));
       await withTab(async (tab) => {
         const run = await tab.load(PAGE_URL);
         await run.type(['70\r']);
         await run.settled();
         const requests = [];
         const [manualTab] = await Promise.all([
           new Promise((resolve) => tab.page.once('popup', (popup) => {
             popup.on('request', (request) => requests.push(request.url()));
             resolve(popup);
           })),
           tab.page.click('a[href="lifeexp.1.html"]'),
         ]);
         // Polled on a timer: a tab in the background draws no frames.
         await manualTab.waitForFunction(() => document.readyState === 'complete',
                                         {timeout: 5000, polling: 50});
         assert.equal(await manualTab.title(), 'LIFEEXP(1)');
         assert.ok((await manualTab.$eval('body', (e) => e.textContent)).includes('--transcript'));
         const refused = await manualTab.evaluate(() => new Promise((resolve) => {
           document.addEventListener('securitypolicyviolation', (e) => resolve(e.violatedDirective));
           fetch('/sent?by=fetch').catch((e) => setTimeout(() => resolve(`not reported: ${e}`), 1000));
         }));
         assert.equal(refused, 'connect-src');
         assert.deepEqual(requests.filter((url) => !url.endsWith('/lifeexp.1.html')), []);
         // The run is where it was.
         await tab.page.bringToFront();
         assert.ok((await run.screen()).rows.includes(`${kAgePrompt}70`));
         await assertClean(run);
       });
     });

// Where the browser cannot run the program, the page says why in place of
// the run: WebAssembly switched off (as iOS's Lockdown Mode does), or a
// module the browser does not take.
test('a browser that cannot run the program is told why, not shown an empty terminal',
     async () => {
       const cases = [
         {name: 'no WebAssembly', setUp: () => { delete window.WebAssembly; },
          says: 'it needs WebAssembly, which is switched off here'},
         {name: 'the module refused',
          setUp: () => {
            WebAssembly.Module = function () { throw new WebAssembly.CompileError('refused'); };
          },
          says: 'the program did not load (refused)'},
       ];
       for (const {name, setUp, says} of cases) {
         await withTab(async (tab) => {
           await tab.page.evaluateOnNewDocument(setUp);
           await tab.page.goto(PAGE_URL);
           await tab.page.waitForFunction(() => window.lifeexp.phase === 'cannot-run', {timeout: 10000});
           const shown = await tab.page.evaluate(() => ({
             result: document.getElementById('result').textContent,
             terminal: getComputedStyle(document.getElementById('terminal')).display,
           }));
           assert.deepEqual(shown, {
             result: `The questionnaire cannot run in this browser: ${says}.`,
             terminal: 'none',
           }, name);
         });
       }
     });

test('the page shows the version that the native program\'s --version prints', async () => {
  const printed = execFileSync(PROGRAM, ['--version'], {encoding: 'utf8'});
  await withPage(PAGE_URL, {}, async (run) => {
    assert.equal(await run.page.$eval('#version', (e) => e.textContent), printed.split('\n')[0]);
  });
});
