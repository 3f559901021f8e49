// The game in a phone's browser, played by touch: the page from build/web/page served over http,
// headless chromium with a touch screen. TAP TO START is tapped, level 1's plug is dragged into
// each car by a finger, the success screen comes with the saved level advanced; the page is
// reloaded at once and the game continues at level 2.
//
//   node web/tests/browser-test.mjs [PAGE_FOLDER] [--shots FOLDER]
//
// Screenshots of the menu and of level 1 in play go to FOLDER (default build/web/test-shots;
// docs/screenshots holds the ones the docs show). The game's state is read through the page's
// chargelot.query(), never guessed from pixels.

import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, openGame, phonePage, query, serve, touchDrag, waitFor } from './browser.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const args = process.argv.slice(2);
const shotsAt = args.indexOf('--shots');
const shots = resolve(shotsAt >= 0 ? args.splice(shotsAt, 2)[1] : `${root}/build/web/test-shots`);
const folder = resolve(args[0] || `${root}/build/web/page`);
mkdirSync(shots, { recursive: true });

const log = [];
const step = (text) => console.log(`browser-test: ${text}`);
const server = await serve(folder);
const browser = await launch();
let failed = false;
try {
  const page = await phonePage(browser, log);
  const firstFrame = await openGame(page, server.url);
  step(`first frame drawn ${Math.round(firstFrame)} ms after navigation`);
  let state = await query(page);
  assert.equal(state.savedLevel, 1, 'a fresh browser profile starts at level 1');

  await waitFor(page, 'the menu', (s) => s.state === 'Menu');
  // The curtain uncovers the menu (0.4 s cover, 0.4 s uncover) before the button takes taps.
  await page.waitForTimeout(1500);
  await page.screenshot({ path: `${shots}/web-menu.png` });

  const start = (await query(page, 'TapToStartButton')).point;
  assert.ok(start, 'the menu shows TAP TO START');
  await page.touchscreen.tap(start[0], start[1]);
  await waitFor(page, 'gameplay after the tap', (s) => s.state === 'Gameplay', 5000);
  step('TAP TO START tapped by touch: gameplay');

  // Level 1: one 4 V source, two cars one after the other into one lot.
  for (let car = 1; car <= 2; ++car) {
    const socket = await waitFor(page, `car ${car} parked with its socket free`,
                                 (s) => s.cars.find((c) => c.parked && c.socketEmpty)?.socket, 30000);
    const plug = (await query(page, 'Plug A1')).point;
    assert.ok(plug, 'level 1 has its plug');
    await touchDrag(page, plug, socket, 600);
    await waitFor(page, `car ${car} charging`, (s) => s.cars.some((c) => c.parked && !c.socketEmpty), 5000);
    step(`car ${car}: plug dragged into its socket by touch, charging`);
    if (car === 1) {
      await page.waitForTimeout(1000);
      await page.screenshot({ path: `${shots}/web-level-1.png` });
    }
  }
  state = await waitFor(page, 'the success screen', (s) => s.state === 'FinishSuccess' && s, 30000);
  assert.equal(state.savedLevel, 2, 'the won level advanced the saved level');
  step('level 1 won: success screen, saved level 2');

  // Reloaded right away: what was saved must be back before the first frame.
  await page.reload();
  await page.waitForFunction(() => window.chargelot && window.chargelot.firstFrameMs !== null, null, { timeout: 60000 });
  state = await query(page);
  assert.equal(state.savedLevel, 2, 'the reloaded page reads the saved level');
  await waitFor(page, 'the menu after the reload', (s) => s.state === 'Menu');
  await waitFor(page, 'level 2 built behind the curtain', (s) => s.point, 5000, 'Level 2');
  const problems = await page.evaluate(() => [window.chargelot.error, window.chargelot.storageProblem]);
  assert.deepEqual(problems, [null, null], 'no error and no storage problem');
  step('reloaded: the game continues at level 2');

  // Hidden (another tab, the phone's home screen): no frame runs, and the first one after the
  // page comes back is a normal one, not the whole time away.
  const hide = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await hide(true);
  const hiddenAt = await query(page);
  await page.waitForTimeout(2000);
  assert.equal((await query(page)).frame, hiddenAt.frame, 'no frame runs while the page is hidden');
  await hide(false);
  // Read on every animation frame, so the first frame after coming back is the one seen.
  const back = await (await page.waitForFunction((f) => {
    const s = window.chargelot.query();
    return s.frame > f && s;
  }, hiddenAt.frame, { polling: 'raf', timeout: 5000 })).jsonValue();
  assert.equal(back.frame, hiddenAt.frame + 1);
  assert.ok(back.frameSeconds < 0.02, `the first frame back is a normal one, not the time away: ${back.frameSeconds} s`);
  step(`hidden for 2 s: no frame ran; the first frame back took ${back.frameSeconds.toFixed(4)} s of game time`);

  // The coin counter keeps its amount when the page is hidden and when it goes away, not before.
  const m0 = (await query(page)).savedMoney;
  await page.keyboard.press('v');  // ten coins fly into the counter
  await page.waitForTimeout(3500);
  assert.equal((await query(page)).savedMoney, m0, 'the coins are not saved while the page is in front');
  await hide(true);
  assert.equal((await query(page)).savedMoney, m0 + 10, 'hiding the page saved the coins');
  await hide(false);
  await page.keyboard.press('v');
  await page.waitForTimeout(3500);
  await page.reload();
  await page.waitForFunction(() => window.chargelot && window.chargelot.firstFrameMs !== null, null, { timeout: 60000 });
  assert.equal((await query(page)).savedMoney, m0 + 20, 'the page going away saved what the game saves on destruction');
  step('coins awarded: saved when the page was hidden, and when it went away (reloaded)');

  // Storage refused (some private modes): the game still plays, and the page says progress is
  // not being saved.
  const refused = await phonePage(browser, log);
  await refused.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', { value: { open() { throw new DOMException('refused', 'SecurityError'); } } });
  });
  await openGame(refused, server.url);
  await waitFor(refused, 'the menu without storage', (s) => s.state === 'Menu');
  const notice = await refused.evaluate(() => [window.chargelot.storageProblem, getComputedStyle(document.getElementById('notice')).display,
                                               document.getElementById('notice').textContent]);
  assert.ok(notice[0] && notice[1] === 'block', `the page shows that progress is not saved: ${JSON.stringify(notice)}`);
  step(`storage refused: the game runs and the page says "${notice[2]}"`);

  // A browser without WebGL2: a clear message instead of a blank page, and nothing downloaded.
  const noGl = await phonePage(browser, log);
  await noGl.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  await noGl.goto(server.url);
  await noGl.waitForFunction(() => window.chargelot && window.chargelot.error, null, { timeout: 10000 });
  const said = await noGl.evaluate(() => document.getElementById('message').textContent);
  assert.match(said, /no WebGL2/, 'the page says WebGL2 is missing');
  await noGl.context().close();
  step(`no WebGL2: the page says "${said.split('\n')[0]}"`);

  // Storage full: the first write (the saved level, written back on a fresh profile) fails; the
  // game plays on and the page says so.
  const full = await phonePage(browser, log);
  await full.addInitScript(() => {
    IDBObjectStore.prototype.put = function () { throw new DOMException('full', 'QuotaExceededError'); };
  });
  await openGame(full, server.url);
  await waitFor(full, 'the menu with full storage', (s) => s.state === 'Menu');
  const fullNotice = await full.evaluate(() => window.chargelot.storageProblem);
  assert.match(String(fullNotice), /storage is full/, 'the page says the storage is full');
  await full.context().close();
  step(`storage full: the game runs and the page says "${fullNotice}"`);

  // Offline (the browser's own verdict): the start button leads to the no-connection screen,
  // which goes back to the menu once the network is back (re-checked every 5 s).
  await refused.waitForTimeout(1500);
  await refused.context().setOffline(true);
  const tap = (await query(refused, 'TapToStartButton')).point;
  await refused.touchscreen.tap(tap[0], tap[1]);
  await waitFor(refused, 'the no-connection screen', (s) => s.state === 'NoConnection', 5000);
  await refused.context().setOffline(false);
  await waitFor(refused, 'the menu once online again', (s) => s.state === 'Menu', 8000);
  step('offline: TAP TO START led to the no-connection screen, back to the menu once online');

  // The GPU lost and given back: frames wait, then a fresh renderer draws on.
  // (A lost context hands out no extensions: the one that lost it restores it.)
  const lose = (lost) => refused.evaluate((l) => {
    if (l) {
      window.loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    } else {
      window.loseContext.restoreContext();
    }
  }, lost);
  await lose(true);
  await refused.waitForTimeout(500);
  const lostAt = (await query(refused)).frame;
  await refused.waitForTimeout(1000);
  assert.equal((await query(refused)).frame, lostAt, 'no frame runs while the context is lost');
  await lose(false);
  await waitFor(refused, 'frames again after the context came back', (s) => s.frame > lostAt + 5, 10000);
  assert.ok(!log.some((line) => /renderer could not|could not restart|INVALID_OPERATION/.test(line)), 'the renderer restarted cleanly');
  step('WebGL context lost and restored: the game waited, then drew on');

  // A phone with a notch and a home bar (insets emulated through the DevTools protocol): the
  // game's safe area keeps clear of both, in drawable pixels, and follows them on a resize.
  const notched = await phonePage(browser, log);
  const notchCdp = await notched.context().newCDPSession(notched);
  const insets = (top, bottom) => notchCdp.send('Emulation.setSafeAreaInsetsOverride', {
    insets: { top, topMax: top, bottom, bottomMax: bottom, left: 0, leftMax: 0, right: 0, rightMax: 0 } });
  await insets(47, 34);
  await openGame(notched, server.url);
  const screen = (await query(notched)).screen;
  assert.deepEqual(screen, [824, 1830], 'a 412 x 915 phone at 2 pixels a CSS pixel');
  assert.deepEqual((await query(notched)).safeArea, [0, 68, 824, 1830 - 94 - 68],
                   'the safe area is the screen without the notch (47 CSS px) and the home bar (34)');
  await waitFor(notched, 'the menu on the notched phone', (s) => s.state === 'Menu');
  await notched.waitForTimeout(1500);
  await notched.screenshot({ path: `${shots}/web-safe-area.png` });
  await insets(0, 0);
  await notched.evaluate(() => window.dispatchEvent(new Event('resize')));
  await waitFor(notched, 'the whole screen safe once the insets are gone',
                (s) => s.safeArea[1] === 0 && s.safeArea[3] === 1830, 5000);
  await notched.context().close();
  step('safe-area insets: the notch and the home bar kept clear, and let go when they went');
} catch (error) {
  failed = true;
  console.error(`browser-test: FAILED: ${error.message}`);
  console.error('the page said:\n  ' + log.slice(-40).join('\n  '));
} finally {
  await browser.close();
  server.stop();
}
process.exit(failed ? 1 : 0);
