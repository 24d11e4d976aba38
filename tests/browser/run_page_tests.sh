#!/bin/sh
# The browser edition's tests, as CTest runs them:
#   run_page_tests.sh PATH-TO-LIFEEXP OUTPUT-DIRECTORY
# builds the page (make web, in build-web/ of the source tree) and runs
# page_test.mjs in headless Chromium against the native program on tmux.
# Without one of the tools it needs, it says which and exits with the skip
# code (77), the last line of its output giving the reason.
set -eu
program=$1
output=$2
root=$(cd "$(dirname "$0")/../.." && pwd)

skip() {
  echo "skipped: $1"
  exit 77
}
command -v emcmake >/dev/null || skip "no Emscripten to build the page (Debian package emscripten)"
command -v node >/dev/null || skip "no Node.js to drive the browser (Debian package nodejs)"
command -v mandoc >/dev/null || skip "no mandoc to make the manual's page (Debian package mandoc)"
command -v tmux >/dev/null || skip "no tmux to run the native program on a terminal (Debian package tmux)"
if [ -z "${LIFEEXP_CHROMIUM:-}" ] && ! command -v chromium >/dev/null &&
   ! command -v chromium-browser >/dev/null && ! command -v google-chrome >/dev/null; then
  skip "no Chromium (Debian package chromium, or LIFEEXP_CHROMIUM naming one)"
fi
[ -f "$root/node_modules/puppeteer-core/package.json" ] && [ -f "$root/node_modules/@xterm/xterm/package.json" ] ||
  skip "the page's npm packages are not installed (npm ci --ignore-scripts in $root)"

jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
make -C "$root" --no-print-directory web JOBS="$jobs"
mkdir -p "$output"
LIFEEXP_PROGRAM=$program LIFEEXP_PAGE_DIR=$root/build-web LIFEEXP_TEST_OUTPUT=$output \
  exec node --test "$root/tests/browser/page_test.mjs"
