// Headless Chromium for the page's tests and measurements, started as the
// project starts it everywhere: no background traffic of its own, a fresh
// profile each time, and the sandbox off only when running as root (where
// Chromium does not start with it). It is driven over a pipe, so that it
// ends by itself when the process that started it ends, however that ends;
// and a signal to that process has its own effect (puppeteer would otherwise
// take it to close the browser and let the tests go on without one).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// LIFEEXP_CHROMIUM, or the first of the usual names on PATH.
export function findChromium() {
  if (process.env.LIFEEXP_CHROMIUM) return process.env.LIFEEXP_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

export async function launchChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lifeexp-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--mute-audio', `--user-data-dir=${profile}`,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: false, // --headless is among the arguments, as given
    pipe: true,
    handleSIGINT: false,
    handleSIGTERM: false,
    handleSIGHUP: false,
    args,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}
