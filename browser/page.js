// The page around the program (put in front of the program's JavaScript,
// so it sets up Module before the program starts): the program's version,
// the terminal (xterm.js), the input typed into it, the bell, and the end of
// a run.
//
// The program calls Module.page (browser/Page.cpp). Tests and measurements
// read window.lifeexp: the terminal, the run's state and counts.

(function () {
  'use strict';

  const kRows = 24;
  const kFontSize = 16;
  const kSmallestFontSize = 9;
  const kFontFamily = '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace';

  const host = document.getElementById('terminal');
  const status = document.getElementById('status');
  const newRun = document.getElementById('new-run');
  const screenReader = document.getElementById('screen-reader');
  const version = document.getElementById('version');

  let terminal = null; // once the program has opened it

  // What tests and measurements look at.
  const state = {
    get terminal() { return terminal; },
    get columns() { return terminal ? terminal.cols : 0; },
    phase: 'starting', // then 'running', 'awaiting-key' while a key wait has no input, 'ended'
    keyWaits: 0,
    bells: 0,
    firstPromptAt: null, // performance.now() when the first key wait was on screen
  };
  window.lifeexp = state;

  // As `lifeexp --version` says it.
  function showVersion(text) {
    version.textContent = `lifeexp ${text}`;
  }

  // ---- Width: 80 columns, or 40 when 80 of the font do not fit ------------

  // The width of `count` cells of the font at `size` pixels.
  function cellsWidth(count, size) {
    const probe = document.createElement('span');
    probe.style.cssText = 'position:absolute;visibility:hidden;white-space:pre;' +
        `font-family:${kFontFamily};font-size:${size}px`;
    probe.textContent = 'W'.repeat(count);
    document.body.appendChild(probe);
    const width = probe.getBoundingClientRect().width;
    probe.remove();
    return width;
  }

  // The width of a scroll bar beside the terminal's rows (none where scroll
  // bars are drawn over the content, as on phones).
  function scrollbarWidth() {
    const probe = document.createElement('div');
    probe.style.cssText = 'position:absolute;visibility:hidden;width:100px;overflow-y:scroll';
    document.body.appendChild(probe);
    const width = probe.offsetWidth - probe.clientWidth;
    probe.remove();
    return width;
  }

  // The width the terminal's cells may take: the page's, less the frame
  // around the terminal and its scroll bar.
  function availableWidth() {
    const page = getComputedStyle(document.body);
    const frame = getComputedStyle(host);
    const px = (style, ...names) => names.reduce((sum, name) => sum + parseFloat(style[name]), 0);
    return document.body.clientWidth - px(page, 'paddingLeft', 'paddingRight') -
        px(frame, 'paddingLeft', 'paddingRight', 'borderLeftWidth', 'borderRightWidth') -
        scrollbarWidth();
  }

  function columnsThatFit() {
    const cell = cellsWidth(100, kFontSize) / 100;
    return Math.floor(availableWidth() / cell);
  }

  // A page too narrow even for 40 columns gets a smaller font, down to a
  // size that stays readable.
  function fontSizeFor(width) {
    let size = kFontSize;
    while (size > kSmallestFontSize && cellsWidth(width, size) > availableWidth()) --size;
    return size;
  }

  // ---- The terminal ------------------------------------------------------

  function openTerminal(width) {
    terminal = new Terminal({
      cols: width,
      rows: kRows,
      fontFamily: kFontFamily,
      fontSize: fontSizeFor(width),
      cursorStyle: 'underline',
      cursorBlink: true,
      scrollback: 1000,
      screenReaderMode: screenReader.getAttribute('aria-pressed') === 'true',
    });
    terminal.open(host);
    takeTextWithoutKeys(terminal.textarea);
    terminal.onData(receive);
    terminal.onBell(ring);
    terminal.focus();
    state.phase = 'running';
  }

  // In screen reader mode the terminal leaves text that arrives with no key
  // event (what an on-screen keyboard enters at once) to the screen reader
  // alone; it is typed here as well, so that a phone types in that mode too.
  // Text that comes with a key event is the terminal's own in either mode.
  function takeTextWithoutKeys(textarea) {
    let keyDown = false;
    textarea.addEventListener('keydown', () => { keyDown = true; }, true);
    textarea.addEventListener('keyup', () => { keyDown = false; }, true);
    textarea.addEventListener('input', (e) => {
      if (!terminal.options.screenReaderMode || keyDown || e.isComposing) return;
      if (e.inputType === 'insertText' && e.data) terminal.input(e.data);
    });
  }

  function write(bytes) {
    terminal.write(bytes);
  }

  // ---- Input: the terminal's bytes, held until the program takes them ---

  // Each onData call of the terminal is one whole piece: the bytes of one
  // key, a paste, or what an on-screen keyboard entered at once. The pieces
  // stay apart, so that the program knows where each ends.
  const encoder = new TextEncoder();
  const pieces = [];
  let wakeUp = null; // resumes the program's key wait

  function receive(text) {
    if (state.phase === 'ended' || text.length === 0) return;
    pieces.push(encoder.encode(text));
    state.phase = 'running';
    if (wakeUp) {
      const resume = wakeUp;
      wakeUp = null;
      resume();
    }
  }

  function inputSize() {
    return pieces.length > 0 ? pieces[0].length : 0;
  }

  function takeInput() {
    return pieces.shift();
  }

  // The program waits for a key, with everything it has written sent.
  function awaitInput() {
    noteKeyWait();
    return new Promise((resolve) => { wakeUp = resolve; });
  }

  function noteKeyWait() {
    const wait = ++state.keyWaits;
    // The write callback comes once the terminal has taken in all bytes so
    // far; they are on screen at its next render.
    terminal.write('', () => {
      if (wait !== state.keyWaits || pieces.length > 0) return;
      state.phase = 'awaiting-key';
      if (state.firstPromptAt === null) {
        const shown = terminal.onRender(() => {
          shown.dispose();
          if (state.firstPromptAt === null) state.firstPromptAt = performance.now();
        });
      }
    });
  }

  // ---- The bell: a short tone and a flash of the terminal's frame --------

  let audio = null;

  function ring() {
    ++state.bells;
    host.classList.remove('bell');
    void host.offsetWidth; // restarts the flash when bells follow each other
    host.classList.add('bell');
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      tone.frequency.value = 880;
      volume.gain.value = 0.05;
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.08);
    } catch (e) {
      // No sound on this page (no audio device, or not allowed yet): the flash stays.
    }
  }

  // ---- The end of a run, and a new one ------------------------------------

  function runEnded() {
    terminal.options.disableStdin = true;
    terminal.options.cursorBlink = false;
    // Said once the terminal shows the run's last bytes.
    terminal.write('', () => {
      state.phase = 'ended';
      status.textContent = 'The run has ended.';
      newRun.textContent = 'Start again';
      newRun.focus();
    });
  }

  newRun.addEventListener('click', () => location.reload());

  screenReader.addEventListener('click', () => {
    const on = screenReader.getAttribute('aria-pressed') !== 'true';
    screenReader.setAttribute('aria-pressed', String(on));
    if (terminal) {
      terminal.options.screenReaderMode = on;
      if (state.phase !== 'ended') terminal.focus();
    }
  });

  // A tap or click anywhere on the terminal's area gives it the keys (on a
  // phone this brings up the on-screen keyboard).
  host.addEventListener('pointerdown', () => {
    if (terminal && state.phase !== 'ended') terminal.focus();
  });

  Module.page = {
    showVersion, columnsThatFit, openTerminal, write, inputSize, takeInput, awaitInput, runEnded,
  };

  // The program's WebAssembly is inlined in this file as a data: URL. Left
  // to itself the loader would fetch() it, which the page's policy refuses
  // (no connection of any kind, data: URLs included) before it falls back to
  // decoding; it is decoded straight away instead.
  Module.instantiateWasm = (imports, receiveInstance) => {
    /* global getBinary, wasmBinaryFile */
    WebAssembly.instantiate(getBinary(wasmBinaryFile), imports)
        .then((result) => receiveInstance(result.instance));
    return {};
  };
})();
