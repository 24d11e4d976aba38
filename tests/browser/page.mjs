// The page in headless Chromium: a tab, in a browser context of its own,
// and the runs of the page loaded in it one after another. Each run is a
// fresh document (a new program, nothing of the run before it), and a tab
// already open loads the page several times faster than a new one opens:
// the context's renderer process is already there.
//
// A run shows what it requested, what went wrong in it, the keys typed into
// it and the terminal's screen; and it saves the run's transcript as a
// person would, with the page's button, into the tab's own download folder.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// Where the page's own files are: the only requests it may make.
export const kPageFiles = ['index.html', 'xterm.css', 'xterm.js', 'lifeexp.js'];
// The name the page gives the saved transcript.
export const kTranscriptName = 'lifeexp-transcript.txt';

const kTimeout = 10000;

export class Tab {
  static async open(browser) {
    const context = await browser.createBrowserContext();
    try {
      return await Tab.#openIn(context);
    } catch (error) {
      await context.close().catch(() => {}); // a failure here would hide the one that matters
      throw error;
    }
  }

  static async #openIn(context) {
    const downloads = new Downloads(fs.mkdtempSync(path.join(os.tmpdir(), 'lifeexp-downloads-')));
    const page = await context.newPage();
    await downloads.allowIn(context, page);
    const tab = new Tab(context, page, downloads);
    // Each run loaded has the tab's events from its load on.
    page.on('request', (request) => tab.run?.requests.push(request.url()));
    page.on('pageerror', (error) => tab.run?.problems.push(`page error: ${error.message}`));
    page.on('console', (message) => {
      if (message.type() === 'error' || message.type() === 'warn') {
        tab.run?.problems.push(`console ${message.type()}: ${message.text()}`);
      }
    });
    await page.evaluateOnNewDocument(() => {
      window.policyViolations = [];
      document.addEventListener('securitypolicyviolation', (e) => {
        window.policyViolations.push(`${e.violatedDirective} ${e.blockedURI}`);
      });
    });
    return tab;
  }

  constructor(context, page, downloads) {
    this.context = context;
    this.page = page;
    this.downloads = downloads;
    this.run = null;
  }

  // A new run: the page at `url` loaded anew, on a screen `width` by
  // `height` CSS pixels (a phone's with `mobile`), once its program waits
  // for the first key.
  async load(url, {width = 1000, height = 800, mobile = false} = {}) {
    this.run = new PageRun(this.page, this.downloads);
    await this.page.setViewport({width, height, isMobile: mobile, hasTouch: mobile});
    await this.page.goto(url);
    await this.run.settled();
    await this.run.recordInput();
    return this.run;
  }

  async close() {
    await this.context.close();
    await this.downloads.close();
  }
}

// A tab's downloads, into a folder of its own. A file is read once Chromium
// has said that it is written whole, and how many bytes it wrote, rather
// than as soon as its name is there: that it is renamed into place only
// when complete is true of this Chromium, not promised by it.
class Downloads {
  constructor(dir) {
    this.dir = dir;
    this.session = null;
    this.begun = null;
    this.listener = null;
    this.waiting = null; // for the download that comes next: {resolve, reject}
  }

  // The browser's own connection (not the tab's session) tells of the
  // downloads of every tab: those begun in `page` are this tab's.
  async allowIn(context, page) {
    this.session = (await page.createCDPSession()).connection();
    const ours = new Set();
    this.begun = (event) => {
      if (event.frameId === page.mainFrame()._id) ours.add(event.guid);
    };
    this.listener = (event) => {
      if (!ours.has(event.guid) || this.waiting === null || event.state === 'inProgress') return;
      ours.delete(event.guid);
      const {resolve, reject} = this.waiting;
      this.waiting = null;
      if (event.state === 'completed') {
        resolve(event.receivedBytes);
      } else {
        reject(new Error(`the download ended ${event.state}`));
      }
    };
    this.session.on('Browser.downloadWillBegin', this.begun);
    this.session.on('Browser.downloadProgress', this.listener);
    await this.session.send('Browser.setDownloadBehavior', {
      behavior: 'allow', downloadPath: this.dir, browserContextId: context.id, eventsEnabled: true,
    });
  }

  // The bytes of the file `name` that `start` downloads, once written whole.
  async take(name, start) {
    const file = path.join(this.dir, name);
    fs.rmSync(file, {force: true});
    let timer = null;
    const written = new Promise((resolve, reject) => {
      this.waiting = {resolve, reject};
      timer = setTimeout(() => reject(new Error(`${name} was not downloaded`)), kTimeout);
    });
    try {
      await start();
      const size = await written;
      const bytes = fs.readFileSync(file);
      if (bytes.length !== size) {
        throw new Error(`${name} holds ${bytes.length} bytes where Chromium wrote ${size}`);
      }
      fs.rmSync(file);
      return bytes;
    } finally {
      clearTimeout(timer);
      this.waiting = null;
    }
  }

  async close() {
    this.session.off('Browser.downloadWillBegin', this.begun);
    this.session.off('Browser.downloadProgress', this.listener);
    fs.rmSync(this.dir, {recursive: true, force: true});
  }
}

export class PageRun {
  constructor(page, downloads) {
    this.page = page;
    this.downloads = downloads;
    this.requests = [];
    this.problems = [];
  }

  // Waits until the program waits for a key with no input left, or has ended.
  async settled() {
    await this.page.waitForFunction(
        () => window.lifeexp && ['awaiting-key', 'ended'].includes(window.lifeexp.phase),
        {timeout: kTimeout});
  }

  // From here on every piece of input the terminal hands to the program is
  // kept, to be typed on the native terminal too (recordedInput()).
  async recordInput() {
    await this.page.evaluate(() => {
      window.recordedInput = [];
      window.lifeexp.terminal.onData((piece) => window.recordedInput.push(piece));
    });
  }

  // The pieces recorded since the last call.
  async recordedInput() {
    return this.page.evaluate(() => window.recordedInput.splice(0));
  }

  async state() {
    return this.page.evaluate(() => {
      const {phase, columns, fontSize, bells, keyWaits, ending} = window.lifeexp;
      return {phase, columns, fontSize, bells, keyWaits, ending,
              policyViolations: window.policyViolations};
    });
  }

  // As NativePane.screen(): every row, scrolled-off ones first, without the
  // blanks at their ends; the cursor on the screen and whether the terminal
  // draws it (after its next render); whether the run ended.
  async screen() {
    return this.page.evaluate(async () => {
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const buffer = window.lifeexp.terminal.buffer.active;
      const rows = [];
      for (let i = 0; i < buffer.length; ++i) rows.push(buffer.getLine(i).translateToString(true).trimEnd());
      return {
        rows,
        cursor: [buffer.cursorX, buffer.cursorY],
        cursorShown: document.querySelector('#terminal .xterm-rows .xterm-cursor') !== null,
        ended: window.lifeexp.phase === 'ended',
      };
    });
  }

  // The page's "Save transcript": the file it downloads, as bytes.
  async saveTranscript() {
    return this.downloads.take(kTranscriptName, () => this.page.click('#save'));
  }

  // Types `keys` one after the other: each a text, typed as typeText()
  // types it, or an array naming a key and the modifiers held for it
  // (puppeteer's names: ['ArrowLeft'], ['Control', 'End']). Returns how
  // many keys were pressed.
  async type(keys) {
    let pressed = 0;
    for (const key of keys) {
      if (typeof key === 'string') {
        pressed += await this.typeText(key);
      } else {
        await this.press(...key);
        ++pressed;
      }
    }
    return pressed;
  }

  // Waits until the terminal has handed over `count` pieces of input since
  // the last recordedInput(): a key press may be acknowledged before the
  // page has handled it.
  async received(count) {
    await this.page.waitForFunction((n) => window.recordedInput.length >= n, {timeout: kTimeout},
                                    count);
  }

  // Types `text` key by key as a person would at a keyboard: a line end is
  // Enter, a control character is Ctrl with its letter, Esc, Tab, Backspace
  // and Del are their keys, everything else is typed as itself. Returns how
  // many keys were pressed.
  async typeText(text) {
    const keyboard = this.page.keyboard;
    let pressed = 0;
    for (let i = 0; i < text.length; ++i, ++pressed) {
      const c = text[i];
      const code = c.charCodeAt(0);
      if (c === '\r' || c === '\n') {
        if (c === '\r' && text[i + 1] === '\n') ++i;
        await keyboard.press('Enter');
      } else if (c === '\t') {
        await keyboard.press('Tab');
      } else if (c === '\x1b') {
        await keyboard.press('Escape');
      } else if (c === '\b') {
        await keyboard.press('Backspace');
      } else if (c === '\x7f') {
        await keyboard.press('Delete');
      } else if (code >= 1 && code <= 26) {
        await this.press('Control', String.fromCharCode(code + 96));
      } else if (code < 32) {
        // Ctrl-@ (Ctrl-Space), Ctrl-\\, Ctrl-], Ctrl-^ and Ctrl-_.
        const keys = {0: 'Space', 28: 'Backslash', 29: 'BracketRight', 30: 'Digit6', 31: 'Slash'};
        await this.press('Control', keys[code]);
      } else {
        await keyboard.type(c);
      }
    }
    return pressed;
  }

  // Presses `key` with the modifiers before it held down (puppeteer's names).
  async press(...keys) {
    const key = keys.pop();
    for (const modifier of keys) await this.page.keyboard.down(modifier);
    await this.page.keyboard.press(key);
    for (const modifier of keys.reverse()) await this.page.keyboard.up(modifier);
  }
}
