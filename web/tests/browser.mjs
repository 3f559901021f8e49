// What the browser tests and the page benchmark share: the page served over http on 127.0.0.1
// (Python's http.server), Debian's chromium started headless by playwright-core, a phone-sized
// page with touch, and touches made through the DevTools protocol as a finger would.

import { spawn, execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';

// Serves `folder` on 127.0.0.1 at a free port; resolves to { url, stop() }.
export async function serve(folder) {
  if (!existsSync(`${folder}/index.html`)) throw new Error(`${folder}/index.html is missing: build the web preset first`);
  const server = spawn('python3', ['-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  const port = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('http.server did not start: ' + text)), 10000);
    const read = (data) => {
      text += String(data);
      const m = /port (\d+)/.exec(text);
      if (m) { clearTimeout(timer); resolve(Number(m[1])); }
    };
    server.stdout.on('data', read);
    server.stderr.on('data', read);
    server.on('exit', (code) => reject(new Error(`http.server exited (${code}): ${text}`)));
  });
  return { url: `http://127.0.0.1:${port}/`, stop: () => server.kill() };
}

// Debian's chromium, headless, drawing WebGL2 on the CPU (SwiftShader through ANGLE).
export async function launch() {
  let chromium;
  try {
    ({ chromium } = await import('playwright-core'));
  } catch (error) {
    throw new Error('playwright-core is missing from web/node_modules: run scripts/install-deps');
  }
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
  if (!executablePath) throw new Error('chromium is not on PATH (scripts/install-deps installs it)');
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  return chromium.launch({
    executablePath,
    headless: true,
    // The sandbox cannot run as root; everyone else keeps it.
    chromiumSandbox: !root,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
}

// A phone held upright: 412 x 915 CSS pixels at `density` device pixels each, with a touch screen.
export async function phonePage(browser, log, density = 2) {
  const context = await browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: density,
                                             isMobile: true, hasTouch: true });
  const page = await context.newPage();
  page.on('console', (m) => log.push(`[console.${m.type()}] ${m.text()}`));
  page.on('pageerror', (e) => log.push(`[pageerror] ${e.message}`));
  return page;
}

// Loads `url` and waits for the game's first drawn frame; returns milliseconds from navigation.
export async function openGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.chargelot && (window.chargelot.firstFrameMs !== null || window.chargelot.error),
                             null, { timeout: 60000 });
  const { firstFrameMs, error } = await page.evaluate(() => window.chargelot);
  if (error) throw new Error('the game stopped: ' + error);
  return firstFrameMs;
}

export function query(page, objectName) {
  return page.evaluate((name) => window.chargelot.query(name), objectName || '');
}

// Polls `check(state)` on the game's state until it returns a truthy value (returned).
export async function waitFor(page, what, check, timeoutMs = 20000, objectName = '') {
  const end = Date.now() + timeoutMs;
  let state = null;
  while (Date.now() < end) {
    state = await query(page, objectName);
    const found = state && check(state);
    if (found) return found;
    await page.waitForTimeout(50);
  }
  throw new Error(`timed out waiting for ${what}; the game's state: ${JSON.stringify(state)}`);
}

// One finger: down at `from`, along a straight line to `to` over `ms`, up there.
export async function touchDrag(page, from, to, ms = 600) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p[0], y: p[1], id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  const steps = Math.max(2, Math.round(ms / 40));
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await page.waitForTimeout(ms / steps);
    await cdp.send('Input.dispatchTouchEvent', {
      type: 'touchMove', touchPoints: point([from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]) });
  }
  await page.waitForTimeout(80);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}
