// The native program on a terminal: a tmux pane of the given size runs it
// (with `args`, if any), and what the pane shows is read back (the rows,
// scrolled-off ones included, and the cursor: where, and whether it shows). The pane keeps its last screen after the
// program has ended, with nothing written below it.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export class NativePane {
  constructor(program, {columns = 80, rows = 24, args = []} = {}) {
    this.dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lifeexp-pane-'));
    // The server's socket in the pane's own directory, which close() removes.
    this.socket = path.join(this.dir, 'tmux');
    this.statusFile = path.join(this.dir, 'status');
    // The program's status goes to a file; then the pane only waits. Ctrl-C
    // on the terminal interrupts the whole process group: the shell outlives it.
    const command = `trap : INT; status=$1; shift; "$0" "$@"; echo $? > "$status"; exec sleep 600`;
    this.tmux('-f', '/dev/null', 'new-session', '-d', '-x', String(columns), '-y', String(rows),
              'sh', '-c', command, program, this.statusFile, ...args);
    // The server leaves the process tree, so nothing that ends this process
    // (a crash, a kill at the test's time limit) would end it or the
    // program: it ends itself (#{pid}) once this process has gone. When the
    // server ends first (close()), the watch takes its sleep with it.
    this.tmux('run-shell', '-b', `trap 'kill $! 2>/dev/null; exit' TERM HUP; ` +
              `while kill -0 ${process.pid} 2>/dev/null; do sleep 1 & wait $!; done; kill #{pid}`);
  }

  tmux(...args) {
    return execFileSync('tmux', ['-u', '-S', this.socket, ...args], {
      env: {...process.env, LC_ALL: 'C.UTF-8', LANG: 'C.UTF-8'},
      encoding: 'utf8',
    });
  }

  // Types `bytes` (a Uint8Array) as the terminal's input.
  send(bytes) {
    if (bytes.length === 0) return;
    this.tmux('send-keys', '-H', ...Array.from(bytes, (b) => b.toString(16).padStart(2, '0')));
  }

  // {rows, cursor: [x, y], cursorShown, ended}: every row from the first
  // scrolled off to the last on screen, blanks at their ends left out; the
  // cursor on the screen (y from its top row) and whether it shows; whether
  // the program has ended.
  screen() {
    const captured = this.tmux('capture-pane', '-p', '-S', '-', '-E', '-');
    const rows = captured.split('\n').map((row) => row.trimEnd());
    rows.pop(); // after the last line end
    const [x, y, shown] =
        this.tmux('display', '-p', '#{cursor_x},#{cursor_y},#{cursor_flag}').trim().split(',');
    return {rows, cursor: [Number(x), Number(y)], cursorShown: shown === '1',
            ended: fs.existsSync(this.statusFile)};
  }

  status() {
    return fs.existsSync(this.statusFile) ? Number(fs.readFileSync(this.statusFile, 'utf8')) : null;
  }

  close() {
    try {
      this.tmux('kill-server');
    } catch {
      // already gone
    }
    fs.rmSync(this.dir, {recursive: true, force: true});
  }
}
