// The page around the program (put in front of the program's JavaScript,
// so it sets up Module before the program starts): the program's version,
// the terminal (xterm.js) and the input typed into it, the two tones, the
// part of the questionnaire being asked, the end of a run with its result,
// the run's transcript to save or print, and a new run.
//
// The program calls Module.page (browser/Page.cpp). Tests and measurements
// read window.lifeexp: the terminal, the run's state and counts.
//
// Emscripten's minifier (Debian's 3.1.6) reads this file and fails on
// optional chaining and on destructuring: neither is used here.

(function () {
  'use strict';

  const kRows = 24;
  const kFontSize = 16;
  // 80 columns are taken only where they fit at this size or larger; 40
  // columns below it get smaller type, down to what still fits.
  const kLegibleFontSize = 14;
  const kSmallestFontSize = 6;
  const kFontFamily = '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace';
  // The screen's normal attribute: light grey on black.
  const kTheme = {foreground: '#aaaaaa', background: '#000000', cursor: '#aaaaaa',
                  cursorAccent: '#000000'};

  const host = document.getElementById('terminal');
  const part = document.getElementById('part');
  const result = document.getElementById('result');
  const newRun = document.getElementById('new-run');
  const screenReader = document.getElementById('screen-reader');
  const save = document.getElementById('save');
  const confirmDialog = document.getElementById('confirm-new-run');
  const printed = document.getElementById('transcript');
  const version = document.getElementById('version');

  let terminal = null; // once the program has opened it

  // What tests and measurements look at.
  const state = {
    get terminal() { return terminal; },
    get columns() { return terminal ? terminal.cols : 0; },
    get fontSize() { return terminal ? terminal.options.fontSize : 0; },
    // then 'running', 'awaiting-key' while a key wait has no input, 'ended';
    // or 'cannot-run' where the browser cannot run the program
    phase: 'starting',
    keyWaits: 0,
    turns: 0, // the page's turns in the middle of a long burst of input
    bells: 0, // the sounds the program asked for
    sounds: [], // those played: {tone, start, end} on the audio clock, in seconds
    typed: false, // whether any input has reached the program
    ending: null, // once ended: how, as the report names it
    firstPromptAt: null, // performance.now() when the first key wait was on screen
  };
  window.lifeexp = state;

  // As `lifeexp --version` says it.
  function showVersion(text) {
    version.textContent = `lifeexp ${text}`;
  }

  // ---- Screen reader mode, kept in the page's URL fragment -----------------

  // On unless the fragment says off; nothing is stored anywhere else, and a
  // new run (a reload) keeps the fragment.
  const kModeOff = '#screen-reader=off';
  const kModeOn = '#screen-reader=on';

  function screenReaderWanted() {
    return location.hash !== kModeOff;
  }

  function showMode(on) {
    screenReader.setAttribute('aria-pressed', String(on));
  }
  showMode(screenReaderWanted());

  screenReader.addEventListener('click', () => {
    const on = !screenReaderWanted();
    history.replaceState(null, '', on ? kModeOn : kModeOff);
    showMode(on);
    // The focus stays on the button: F6 or a tap takes it back to the terminal.
    if (terminal) terminal.options.screenReaderMode = on;
  });

  // ---- Width: 80 columns where they fit legibly, else 40 ---------------------

  // The width of one cell of the font at `size` pixels.
  let cellWidthAt16 = 0;
  function cellWidth(size) {
    if (cellWidthAt16 === 0) {
      const probe = document.createElement('span');
      probe.style.cssText = 'position:absolute;visibility:hidden;white-space:pre;' +
          `font-family:${kFontFamily};font-size:${kFontSize}px`;
      probe.textContent = 'W'.repeat(100);
      document.body.appendChild(probe);
      cellWidthAt16 = probe.getBoundingClientRect().width / 100;
      probe.remove();
    }
    return cellWidthAt16 * size / kFontSize;
  }

  // The width of a scroll bar beside the terminal's rows (none where scroll
  // bars are drawn over the content, as on phones).
  let scrollbar = null;
  function scrollbarWidth() {
    if (scrollbar === null) {
      const probe = document.createElement('div');
      probe.style.cssText = 'position:absolute;visibility:hidden;width:100px;overflow-y:scroll';
      document.body.appendChild(probe);
      scrollbar = probe.offsetWidth - probe.clientWidth;
      probe.remove();
    }
    return scrollbar;
  }

  // The width the terminal's cells may take: the page's, less the frame
  // around the terminal and its scroll bar, with a pixel to spare for the
  // rounding of cell widths.
  function availableWidth() {
    const page = getComputedStyle(document.body);
    const frame = getComputedStyle(host);
    const px = (style, ...names) => names.reduce((sum, name) => sum + parseFloat(style[name]), 0);
    return document.body.clientWidth - px(page, 'paddingLeft', 'paddingRight') -
        px(frame, 'paddingLeft', 'paddingRight', 'borderLeftWidth', 'borderRightWidth') -
        scrollbarWidth() - 1;
  }

  // The columns that fit at the smallest legible size.
  function columnsThatFit() {
    return Math.floor(availableWidth() / cellWidth(kLegibleFontSize));
  }

  // The largest size up to the usual one at which `columns` fit; on a
  // screen turned or narrowed after the start, smaller, so that the whole
  // row stays in view.
  function fontSizeFor(columns) {
    const fits = Math.floor(availableWidth() / (columns * cellWidth(1)));
    return Math.max(kSmallestFontSize, Math.min(kFontSize, fits));
  }

  function fitFont() {
    if (!terminal) return;
    const size = fontSizeFor(terminal.cols);
    if (size !== terminal.options.fontSize) terminal.options.fontSize = size;
    keepPromptInView();
  }

  // ---- The terminal ------------------------------------------------------

  const reducedMotion = matchMedia('(prefers-reduced-motion: reduce)');

  function openTerminal(width) {
    terminal = new Terminal({
      cols: width,
      rows: kRows,
      fontFamily: kFontFamily,
      fontSize: fontSizeFor(width),
      theme: kTheme,
      cursorStyle: 'underline',
      cursorBlink: !reducedMotion.matches,
      scrollback: 1000,
      screenReaderMode: screenReaderWanted(),
    });
    terminal.open(host);
    terminal.onRender(restartBlink);
    keepCursorStill(terminal);
    takeTextWithoutKeys(terminal.textarea);
    terminal.onData(receive);
    terminal.focus();
    state.phase = 'running';
  }

  // The program asks for a blinking cursor (DECSCUSR); where motion is
  // reduced it gets the same shape, still.
  function keepCursorStill(term) {
    const kShapes = [null, 'block', 'block', 'underline', 'underline', 'bar', 'bar'];
    term.parser.registerCsiHandler({intermediates: ' ', final: 'q'}, (params) => {
      if (!reducedMotion.matches) return false;
      const shape = params.length > 0 ? params[0] : 0;
      term.options.cursorStyle = kShapes[shape] || 'underline';
      term.options.cursorBlink = false;
      return true;
    });
  }

  // The terminal would blink its cursor with a CSS animation, which has the
  // browser draw 60 frames a second for as long as the page is open (and the
  // frame that shows a key wait for its turn among them). Instead the page
  // switches the animation off (index.html) and blinks the cursor itself,
  // half a second on and half off as the animation did: a class on the
  // terminal hides a blinking cursor, and the browser draws twice a second.
  // Each render shows the cursor again, as the animation began again with
  // each render, so that it stays on while keys come.
  const kBlinkHalfPeriod = 500; // ms
  let blinkTimer = 0;

  function restartBlink() {
    stopBlink();
    if (terminal.options.cursorBlink) {
      blinkTimer = setInterval(() => host.classList.toggle('cursor-off'), kBlinkHalfPeriod);
    }
  }

  function stopBlink() {
    clearInterval(blinkTimer);
    host.classList.remove('cursor-off');
  }

  reducedMotion.addEventListener('change', () => {
    if (terminal && state.phase !== 'ended') terminal.options.cursorBlink = !reducedMotion.matches;
  });

  // In screen reader mode the terminal leaves text that arrives with no key
  // event (what an on-screen keyboard enters at once) to the screen reader
  // alone; it is typed here as well, so that a phone types in that mode too.
  // Text that comes with a key event is the terminal's own in either mode.
  function takeTextWithoutKeys(textarea) {
    // Shift-Tab is the program's too (refused, as on a terminal): the
    // browser does not move the focus for it. F6 leaves the terminal.
    textarea.addEventListener('keydown', (e) => {
      if (e.key === 'Tab') e.preventDefault();
    });
    let keyDown = false;
    textarea.addEventListener('keydown', () => { keyDown = true; }, true);
    textarea.addEventListener('keyup', () => { keyDown = false; }, true);
    textarea.addEventListener('input', (e) => {
      if (!terminal.options.screenReaderMode || keyDown || e.isComposing) return;
      if (e.inputType === 'insertText' && e.data) terminal.input(e.data);
    });
  }

  // The program writes a whole burst at each key wait and at its end, and
  // waits for the next key with it on screen: the terminal takes each write
  // in at once, as it does the first write after a key (which is what a key
  // wait's burst follows), so that the next frame shows it. Left to itself
  // it would take a write in at its next turn of the event loop, after the
  // frame in between. A write made while an earlier one is still being
  // taken in waits its turn behind it, as always.
  function takeInAtOnce() {
    const core = terminal._core; // xterm.js 5.5 (pinned): its write queue
    if (core && core._writeBuffer && typeof core._writeBuffer.handleUserInput === 'function') {
      core._writeBuffer.handleUserInput();
    }
  }

  function write(bytes, callback) {
    takeInAtOnce();
    terminal.write(bytes, callback);
  }

  // A turned phone or a resized window keeps the run's width: the type is
  // fitted to the new space once per frame.
  let fitting = false;
  function fitSoon() {
    if (fitting) return;
    fitting = true;
    requestAnimationFrame(() => {
      fitting = false;
      fitFont();
    });
  }
  window.addEventListener('resize', fitSoon);

  // When an on-screen keyboard covers the lower part of the screen, the
  // visual viewport shrinks: the row the cursor is on is scrolled into it.
  function keepPromptInView() {
    const view = window.visualViewport;
    if (!terminal || !view || state.phase === 'ended') return;
    const screen = host.querySelector('.xterm-screen');
    if (!screen) return;
    const box = screen.getBoundingClientRect();
    const rowHeight = box.height / terminal.rows;
    const top = box.top + terminal.buffer.active.cursorY * rowHeight;
    // The visual viewport's edges in the layout viewport's coordinates.
    const viewTop = view.offsetTop;
    const viewBottom = view.offsetTop + view.height;
    if (top + rowHeight > viewBottom) {
      window.scrollBy(0, top + rowHeight - viewBottom);
    } else if (top < viewTop) {
      window.scrollBy(0, top - viewTop);
    }
  }
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', () => {
      fitSoon();
      keepPromptInView();
    });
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
    state.typed = true;
    if (wakeUp) {
      const resume = wakeUp;
      wakeUp = null;
      resume();
    }
  }

  // What is left of the oldest piece.
  function inputSize() {
    return pieces.length > 0 ? pieces[0].length : 0;
  }

  // Its first `most` bytes; the rest stays, as what is left of it.
  function takeInput(most) {
    const piece = pieces[0];
    if (piece.length <= most) return pieces.shift();
    pieces[0] = piece.subarray(most);
    return piece.subarray(0, most);
  }

  // The program takes a long burst of input (a paste of megabytes) in parts,
  // and gives the page a turn between them.
  function letPageRun() {
    ++state.turns;
    return new Promise((resolve) => setTimeout(resolve, 0));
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
    write('', () => {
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

  // ---- F6: between the terminal and the page's buttons -----------------------

  // Every other key belongs to the program (Tab enters blanks), so F6, the
  // browsers' key for the parts of a page, moves the focus out of the
  // terminal to the buttons, and from anywhere else back into it.
  window.addEventListener('keydown', (e) => {
    if (e.key !== 'F6' || e.altKey || e.ctrlKey || e.metaKey) return;
    e.preventDefault();
    e.stopPropagation();
    if (terminal && host.contains(document.activeElement)) {
      newRun.focus();
    } else if (terminal && state.phase !== 'ended') {
      terminal.focus();
    } else {
      newRun.focus();
    }
  }, true);

  // ---- The tones: one after another, as a speaker plays them ---------------

  // Each tone's parts: a frequency in hertz for a time in seconds.
  const kTones = {
    bell: [{frequency: 800, seconds: 0.055}],
    refusal: [{frequency: 1000, seconds: 0.055}, {frequency: 500, seconds: 0.055}],
  };
  // A burst of refused keys (a paste) sounds no more than this far ahead;
  // the tones beyond it are dropped.
  const kMostQueued = 0.5;
  const kVolume = 0.05;
  let audio = null;
  let nextFree = 0; // when the speaker is free again, on the audio clock

  function sound(tone) {
    ++state.bells;
    try {
      audio = audio || new AudioContext();
      if (audio.state === 'suspended') audio.resume().catch(() => {});
    } catch (e) {
      audio = null; // no sound on this page: the flash stays
    }
    const now = audio ? audio.currentTime : performance.now() / 1000;
    const start = Math.max(now, nextFree);
    if (start - now > kMostQueued) return;
    const length = kTones[tone].reduce((sum, step) => sum + step.seconds, 0);
    nextFree = start + length;
    state.sounds.push({tone, start, end: nextFree});
    flash();
    if (!audio) return;
    try {
      const oscillator = audio.createOscillator();
      const volume = audio.createGain();
      volume.gain.value = kVolume;
      oscillator.type = 'square';
      let at = start;
      for (const step of kTones[tone]) {
        oscillator.frequency.setValueAtTime(step.frequency, at);
        at += step.seconds;
      }
      oscillator.connect(volume).connect(audio.destination);
      oscillator.start(start);
      oscillator.stop(at);
    } catch (e) {
      // Not allowed to sound yet: the flash stays.
    }
  }

  // The terminal's frame flashes with a sound (not where motion is reduced).
  function flash() {
    if (reducedMotion.matches) return;
    host.classList.remove('bell');
    void host.offsetWidth; // restarts the flash when sounds follow each other
    host.classList.add('bell');
  }

  // ---- The part of the questionnaire ----------------------------------------

  const kParts = ['I', 'II', 'III', 'IV'];

  // "HEALTH AND DIET" as "Health and diet".
  function sentenceCase(title) {
    const lower = title.toLowerCase();
    return lower.charAt(0).toUpperCase() + lower.slice(1);
  }

  let partNow = '';
  function showPart(number, title) {
    partNow = number === 0 ? 'the opening questions (age and sex)' :
        `part ${kParts[number - 1]} of IV, ${sentenceCase(title)}`;
    part.textContent = `Now: ${partNow}`;
  }

  // ---- The run's transcript: saved as a file, printed with the page ---------

  const transcriptPieces = [];
  const transcriptText = new TextDecoder();

  function addTranscript(bytes) {
    transcriptPieces.push(bytes);
    printed.append(transcriptText.decode(bytes, {stream: true}));
  }

  // The bytes as --transcript writes them, downloaded from the page itself:
  // nothing is sent anywhere.
  save.addEventListener('click', () => {
    const file = new Blob(transcriptPieces, {type: 'text/plain;charset=utf-8'});
    const link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = 'lifeexp-transcript.txt';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  });

  // ---- The end of a run, and a new one ------------------------------------

  function endingText(ending, estimate, stop) {
    switch (ending) {
      case 'estimate':
        return `Your estimate: ${estimate} years`;
      case 'under-20':
        return 'No estimate: the questionnaire is for people at least 20 years old.';
      case 'break':
        return 'No estimate: the run was broken off with Ctrl-C.';
      case 'stop':
        return `No estimate: the run stopped with "${stop}".`;
      default:
        return 'No estimate: the run has ended.';
    }
  }

  function runEnded(ending, estimate, stop) {
    terminal.options.disableStdin = true;
    terminal.options.cursorBlink = false;
    stopBlink();
    // Said once the terminal shows the run's last bytes.
    write('', () => {
      state.phase = 'ended';
      state.ending = ending;
      part.textContent = ending === 'estimate' ? 'All four parts answered.' :
          `The run ended during ${partNow}.`;
      result.textContent = endingText(ending, estimate, stop);
      newRun.textContent = 'Start again';
      newRun.focus();
    });
  }

  function startAgain() {
    location.reload(); // the fragment, and with it the mode, stays
  }

  // A run with answers typed asks first; the answers are lost otherwise.
  newRun.addEventListener('click', () => {
    if (state.phase === 'ended' || !state.typed) {
      startAgain();
    } else {
      confirmDialog.showModal();
    }
  });
  confirmDialog.addEventListener('close', () => {
    if (confirmDialog.returnValue === 'discard') {
      startAgain();
    } else if (terminal) {
      terminal.focus();
    }
  });

  // A tap or click anywhere on the terminal's area gives it the keys (on a
  // phone this brings up the on-screen keyboard).
  host.addEventListener('pointerdown', () => {
    if (terminal && state.phase !== 'ended') terminal.focus();
  });

  Module.page = {
    showVersion, columnsThatFit, openTerminal, write, inputSize, takeInput, awaitInput, letPageRun,
    sound, addTranscript, showPart, runEnded,
  };

  // Said in place of the run where the browser cannot run the program.
  function cannotRun(why) {
    state.phase = 'cannot-run';
    part.textContent = '';
    result.textContent = `The questionnaire cannot run in this browser: ${why}.`;
  }

  // Some browsers switch WebAssembly off (iOS's Lockdown Mode, the strictest
  // security settings of others); the program's loader stops at once then.
  if (typeof WebAssembly !== 'object') {
    cannotRun('it needs WebAssembly, which is switched off here');
  }

  // The program's WebAssembly is inlined in this file as a data: URL. Left
  // to itself the loader would fetch() it, which the page's policy refuses
  // (no connection of any kind, data: URLs included) before it falls back to
  // decoding; it is decoded straight away instead.
  //
  // The program starts once the terminal's script (xterm.js, deferred after
  // this one) has run, in the same task: it is compiled and run up to its
  // first key wait there and then, so that no frame comes in between and
  // the page's first frame shows the terminal at its first prompt. (Chromium
  // compiles a module of up to 8 MB on the spot; this one is under 200 KB.)
  Module.instantiateWasm = (imports, receiveInstance) => {
    /* global getBinary, wasmBinaryFile */
    const start = () => {
      let instance = null;
      try {
        instance = new WebAssembly.Instance(new WebAssembly.Module(getBinary(wasmBinaryFile)), imports);
      } catch (e) {
        cannotRun(`the program did not load (${e.message})`);
        return;
      }
      receiveInstance(instance);
    };
    if (document.readyState === 'complete') {
      start();
    } else {
      document.addEventListener('DOMContentLoaded', start, {once: true});
    }
    return {};
  };
})();
