// The web build in a real browser: Debian's Chromium, headless, as a phone with touch.
// Usage: node browser-test.mjs URL SITE_DIR OUT_DIR
// Prints one line per scenario, the measurements, and "N passed, N failed" last.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const [url, siteDir, outDir] = process.argv.slice(2);
if (!url || !siteDir || !outDir) {
  console.error('usage: node browser-test.mjs URL SITE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const MAX_PIXEL_RATIO = 2;  // the page draws at most two canvas pixels per CSS pixel
const SIZE_GOAL_GZIP = 1.5 * 1024 * 1024;
const SETTINGS_KEY = 'rootswing.settings';
const ANALYTICS_KEY = 'rootswing.analytics';
const RECORDINGS_KEY = 'rootswing.recordings';  // the newest session's number
const RECORDING_PREFIX = 'rootswing.recording.';
// The native simulator that replays the page's sessions (run.sh builds it).
const SIMULATOR = process.env.RS_SIM || path.join(repo, 'build/release/app/rootswing-sim');

// The authored level list, so the test follows the levels as they are.
function levelNames() {
  const scene = JSON.parse(fs.readFileSync(path.join(repo, 'assets/Scenes/Main.json'), 'utf8'));
  let names = null;
  const walk = (node) => {
    for (const c of node.components || []) if (c.type === 'LevelManager') names = c.fields._levelNames;
    for (const child of node.children || []) walk(child);
  };
  scene.objects.forEach(walk);
  if (!names || names.length === 0) throw new Error('no level list in assets/Scenes/Main.json');
  return names;
}

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (scripts/install-deps.sh browser)');
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function check(condition, message) {
  if (!condition) throw new Error(message);
}

// One page of the game with its console watched. Reads go through the DevTools protocol
// without a user gesture: Playwright's own evaluate counts as one and would let the sound
// start before the player touched anything.
class GamePage {
  static async open(browser, options = {}) {
    const context = await browser.newContext({ ...PHONE, ...options });
    const page = await context.newPage();
    const self = new GamePage(context, page, await context.newCDPSession(page));
    page.on('console', (m) => {
      const line = `${m.type()}: ${m.text()}`;
      self.console.push(line);
      if (m.type() === 'error') self.errors.push(line);
    });
    page.on('pageerror', (e) => self.errors.push(`page error: ${e.message}`));
    return self;
  }
  constructor(context, page, cdp) {
    Object.assign(this, { context, page, cdp, console: [], errors: [] });
  }
  async read(expression) {
    const r = await this.cdp.send('Runtime.evaluate', {
      expression, returnByValue: true, awaitPromise: true, userGesture: false,
    });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }
  async waitFor(expression, what, timeoutMs = 15000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.read(expression);
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await sleep(50);
    }
  }
  state() { return this.read('window.Rootswing.state()'); }
  query(name) { return this.read(`window.Rootswing.query(${JSON.stringify(name)})`); }
  storage(key) { return this.read(`localStorage.getItem(${JSON.stringify(key)})`); }
  async settings() { return JSON.parse((await this.storage(SETTINGS_KEY)) || '{}'); }
  async load(target = url) {
    await this.page.goto(target);
    return this.waitForFirstFrame();
  }
  async waitForFirstFrame() {
    await this.waitFor('window.Rootswing && (window.Rootswing.firstFrameMs !== null || window.Rootswing.failure !== null)',
      'the first frame');
    const failure = await this.read('window.Rootswing.failure');
    check(failure === null, `the page failed: ${failure}`);
    return this.read('window.Rootswing.firstFrameMs');
  }
  async tap(point) {
    await this.page.touchscreen.tap(point.x, point.y);
  }
  // A button as the player sees it: active, then tapped where it shows.
  async tapButton(name) {
    const button = await this.waitFor(`window.Rootswing.query(${JSON.stringify(name)})`, `the button ${name}`);
    await this.tap(button.pagePoint);
  }
  noErrors() {
    check(this.errors.length === 0, `errors were logged:\n  ${this.errors.join('\n  ')}`);
  }
  close() { return this.context.close(); }
}

// Waits until no tap is in flight: input free and no turner moving.
async function waitForIdle(game, what) {
  return game.waitFor('(s => s && s.inputBlocked === false && s.turnerMoving === false && s)(window.Rootswing.state())', what);
}

// The turners that win each level, in order: the solution stored in each level file (which
// rootswing-levels check proves against the solver). A level without one is played by
// following the guide's hand.
const WINNING_TAPS = Object.fromEntries(
  fs.readdirSync(path.join(repo, 'assets/Levels'))
    .filter((f) => f.endsWith('.json'))
    .map((f) => {
      const level = JSON.parse(fs.readFileSync(path.join(repo, 'assets/Levels', f), 'utf8'));
      const stored = (level.components || []).find((c) => c.type === 'LevelSolution');
      return [level.name, stored && stored.fields && stored.fields.solution];
    })
    .filter(([, taps]) => Array.isArray(taps) && taps.length > 0));

// The turner the next tap goes to: the listed one, else the one under the guide's hand;
// none once the list is done or no guide shows.
function nextTurner(s, tapsDone) {
  const listed = WINNING_TAPS[s.level];
  if (listed) {
    if (tapsDone >= listed.length) return null;
    const turner = s.turners.find((t) => t.name === listed[tapsDone]);
    check(turner, `${s.level} has no turner ${listed[tapsDone]}`);
    return turner;
  }
  const tappable = s.turners.filter((t) => t.tappable);
  if (!s.guideHand || tappable.length === 0) return null;
  const near = (t) => Math.hypot(t.point[0] - s.guideHand[0], t.point[1] - s.guideHand[1]);
  return tappable.reduce((a, b) => (near(b) < near(a) ? b : a));
}

// Plays the live level to its win with taps at its turners' screen points. Returns the
// frame rate seen during the first swing.
async function playLevelToWin(game) {
  let swingFps = null;
  const won = 'window.Rootswing.query("Canvas/Win")';
  for (let taps = 0; taps < 12; ++taps) {
    const s = await waitForIdle(game, 'input to be free');
    if (await game.read(won)) return swingFps;
    const turner = nextTurner(s, taps);
    if (!turner) break;  // the last root may still be on its way out
    check(turner.tappable, `${turner.path} cannot be tapped`);
    await game.tap(turner.pagePoint);
    // The swing runs 0.1 s after the tap, for 0.5 s: count the frames it takes.
    const started = await game.waitFor('(s => s.turnerMoving && s)(window.Rootswing.state())', `${turner.path} to swing`, 3000);
    const ended = await game.waitFor('(s => !s.turnerMoving && s)(window.Rootswing.state())', `${turner.path} to stop`, 5000);
    if (swingFps === null && ended.realTime > started.realTime)
      swingFps = (ended.frame - started.frame) / (ended.realTime - started.realTime);
  }
  const listed = WINNING_TAPS[(await game.state()).level];
  await game.waitFor(won, listed ? 'the win panel after the listed taps' : 'the win panel (no guide shows a turner to tap)', 5000);
  return swingFps;
}

// Opens the page with the progress at the given level (1-based) and presses PLAY.
async function playFrom(game, level) {
  const blank = new URL('seed-storage', url).href;
  await game.page.route(blank, (r) => r.fulfill({ contentType: 'text/html', body: '<!doctype html><title>seed</title>' }));
  await game.page.goto(blank);
  await game.read(`localStorage.setItem('${SETTINGS_KEY}', JSON.stringify({ level: ${level}, level_inf: ${level}, level_c: ${names.length} })); true`);
  await game.load();
  await game.tapButton('Canvas/Pregame/StartButton');
  await game.waitFor('!window.Rootswing.query("Canvas/Pregame")', 'the start panel to close');
  return waitForIdle(game, 'input to be free');
}

function downloadSizes() {
  const sizes = {};
  for (const name of ['game.wasm', 'game.js', 'game.data', 'index.html']) {
    const bytes = fs.readFileSync(path.join(siteDir, name));
    sizes[name] = { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  }
  sizes.total = Object.values(sizes).reduce((t, s) => ({ raw: t.raw + s.raw, gzip: t.gzip + s.gzip }), { raw: 0, gzip: 0 });
  return sizes;
}

// ---------------------------------------------------------------------------------------
const names = levelNames();
const measurements = { sizes: downloadSizes() };
const browser = await chromium.launch({ executablePath: findChromium(), headless: true });
const scenarios = [];
const scenario = (name, fn) => scenarios.push({ name, fn });

scenario('the download stays under 1.5 MB gzipped', async () => {
  const total = measurements.sizes.total.gzip;
  check(total < SIZE_GOAL_GZIP, `the page downloads ${total} bytes gzipped`);
});

scenario('a first visit draws with WebGL 2 on a canvas of device pixels (at most 2 per CSS pixel), and logs no error', async () => {
  const game = await GamePage.open(browser);
  try {
    measurements.firstFrameMs = await game.load();
    const gl = await game.read(`(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { webgl2: c.getContext('webgl2') !== null, webgl1: c.getContext('webgl') !== null,
               width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height,
               dpr: devicePixelRatio, scrolls: document.scrollingElement.scrollHeight > innerHeight };
    })()`);
    check(gl.webgl2 && !gl.webgl1, 'the canvas does not draw with WebGL 2');
    const ratio = Math.min(gl.dpr, MAX_PIXEL_RATIO);
    check(gl.width === Math.round(gl.cssWidth * ratio) && gl.height === Math.round(gl.cssHeight * ratio),
      `the canvas has ${gl.width}x${gl.height} pixels for ${gl.cssWidth}x${gl.cssHeight} CSS pixels at ratio ${gl.dpr}`);
    check(!gl.scrolls, 'the page scrolls');
    const s = await game.state();
    check(s.screen[0] === gl.width && s.screen[1] === gl.height, `the game sees a screen of ${s.screen}`);
    check(s.refreshRate[1] === 1 && s.refreshRate[0] >= 1 && Number.isInteger(s.refreshRate[0]),
      `the refresh rate ${s.refreshRate} is not a whole number over 1`);
    check(s.targetFrameRate === s.refreshRate[0], `the game asks for ${s.targetFrameRate} fps on a ${s.refreshRate[0]} Hz display`);
    check(s.level === names[0], `the first visit built ${s.level}, not ${names[0]}`);
    check(await game.query('Canvas/Pregame'), 'the start panel is not shown');
    game.noErrors();
  } finally {
    await game.close();
  }
});

scenario('a tap is one press, at the canvas pixel under the finger', async () => {
  const game = await GamePage.open(browser);
  try {
    await game.load();
    const before = await game.state();
    // Above the start panel's button, where nothing takes the press.
    const point = { x: 40.25, y: 300.75 };
    await game.tap(point);
    const pressed = await game.waitFor(`(s => s.presses > ${before.presses} && s)(window.Rootswing.state())`, 'the press');
    // The next frame samples it (a still page need not run its frame right after the touch).
    const after = await game.waitFor(`(s => s.frame > ${pressed.frame} && s)(window.Rootswing.state())`, 'the frame after the press');
    await sleep(300);  // an emulated mouse press would follow at once
    const settled = await game.state();
    check(settled.presses === before.presses + 1, `one tap gave ${settled.presses - before.presses} presses`);
    const dx = after.pointerPage.x - point.x, dy = after.pointerPage.y - point.y;
    // The browser reports whole CSS pixels.
    check(Math.abs(dx) <= 0.5 && Math.abs(dy) <= 0.5, `the press landed ${dx}, ${dy} CSS pixels away from the finger`);
    // A mouse click is one press too (once the touch is well past: a mouse press right
    // after a touch is taken for the browser's emulated one).
    await sleep(900);
    await game.page.mouse.click(point.x, point.y);
    const clicked = await game.waitFor(`(s => s.presses > ${settled.presses} && s)(window.Rootswing.state())`, 'the click');
    check(clicked.presses === settled.presses + 1, 'one click gave more than one press');
    game.noErrors();
  } finally {
    await game.close();
  }
});

let playedContext = null;
scenario(`the first level (${names[0]}) plays to its win with taps on its turners, and the progress is stored`, async () => {
  const game = await GamePage.open(browser);
  playedContext = game;
  await game.load();
  const before = await game.settings();
  check((before.level ?? 1) === 1, `a first visit starts at level ${before.level}`);
  await game.tapButton('Canvas/Pregame/StartButton');
  await game.waitFor('!window.Rootswing.query("Canvas/Pregame")', 'the start panel to close');
  measurements.swingFps = await playLevelToWin(game);
  check(await game.query('Canvas/Win'), 'the win panel is not shown');
  const after = await game.settings();
  check(after.level === 2, `"level" reads ${after.level} after the win, not 2`);
  check(after.level_inf === 2, `"level_inf" reads ${after.level_inf} after the win, not 2`);
  // The completion is reported 0.75 s after the win.
  const record = await game.waitFor(`(r => r && r.includes('"completed"') && r)(localStorage.getItem('${ANALYTICS_KEY}'))`,
    'the completed report');
  const events = record.trim().split('\n').map((l) => JSON.parse(l));
  check(events[0].event === 'started' && events[0].level === 1, `the record starts ${JSON.stringify(events[0])}`);
  check(events.some((e) => e.event === 'completed' && e.level === 1), 'no completed report for level 1');
  await game.page.screenshot({ path: path.join(outDir, 'win.png') });
  game.noErrors();
});

scenario(`a reload builds the next level (${names[1] ?? names[0]})`, async () => {
  const game = playedContext;
  check(game, 'the level was not played');
  try {
    await game.page.reload();
    await game.waitForFirstFrame();
    const s = await game.state();
    const expected = names.length > 1 ? names[1] : names[0];
    check(s.level === expected, `the reload built ${s.level}, not ${expected}`);
    const label = await game.query('Canvas/LevelText');
    check(label, 'no level label');
    check(s.turners.length > 0, `${s.level} shows no turner`);
    await game.page.screenshot({ path: path.join(outDir, 'next-level.png') });
    game.noErrors();
  } finally {
    await game.close();
  }
});

scenario('sound starts with the first touch, and a hidden tab pauses it until shown again', async () => {
  const game = await GamePage.open(browser);
  try {
    await game.load();
    const audio = async () => (await game.state()).audio;
    // The audio context is made right after the first frame.
    await game.waitFor('window.Rootswing.state().audio.context !== "none"', 'the audio context', 3000);
    check((await audio()).context === 'suspended', `before any touch the sound is ${(await audio()).context}`);
    await game.tap({ x: 40, y: 300 });
    await game.waitFor('window.Rootswing.state().audio.context === "running"', 'the sound to start after a touch', 3000);
    const setHidden = (hidden) => game.read(`(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => ${hidden} });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => '${hidden ? 'hidden' : 'visible'}' });
      document.dispatchEvent(new Event('visibilitychange'));
      return window.Rootswing.state().audio;
    })()`);
    const hidden = await setHidden(true);
    check(hidden.suspended, 'the voices play on in a hidden tab');
    await game.waitFor('window.Rootswing.state().audio.context === "suspended"', 'the sound to stop in a hidden tab', 2000);
    const shown = await setHidden(false);
    check(!shown.suspended, 'the voices stay paused once the tab shows');
    await game.waitFor('window.Rootswing.state().audio.context === "running"', 'the sound to resume', 2000);
    game.noErrors();
  } finally {
    await game.close();
  }
});

scenario('a 250 ms stall of the page in the middle of a seating swing still seats it and wins', async () => {
  const level = 'Level01';
  const number = names.indexOf(level) + 1;
  check(number > 0, `no ${level} in the level list`);
  const game = await GamePage.open(browser);
  try {
    // A blank page of the same origin, to leave the progress there before the game runs.
    const blank = new URL('seed-progress', url).href;
    await game.page.route(blank, (r) => r.fulfill({ contentType: 'text/html', body: '<!doctype html><title>seed</title>' }));
    await game.page.goto(blank);
    const progress = JSON.stringify({ level: number, level_inf: number, level_c: names.length });
    await game.read(`localStorage.setItem('${SETTINGS_KEY}', ${JSON.stringify(progress)}); true`);
    await game.load();
    await game.tapButton('Canvas/Pregame/StartButton');
    const s = await waitForIdle(game, 'input to be free');
    check(s.level === level, `built ${s.level}, not ${level}`);
    const turner = s.turners.find((t) => t.name === WINNING_TAPS[level][0]);
    check(turner && turner.tappable, `${level} shows no tappable ${WINNING_TAPS[level][0]}`);
    // The page's own timer stalls its main thread 380 ms after the tap, mid-swing (the swing
    // runs from 0.1 to 0.6 s): the next frame comes a quarter of a second late.
    await game.read(`window.stallDone = false; setTimeout(() => {
      const end = performance.now() + 250;
      while (performance.now() < end) {}
      window.stallDone = true;
    }, 380); true`);
    await game.tap(turner.pagePoint);
    await game.waitFor('window.stallDone', 'the stall', 3000);
    await game.waitFor('window.Rootswing.query("Canvas/Win")', 'the win panel after the stalled swing', 5000);
    game.noErrors();
  } finally {
    await game.close();
  }
});

scenario('damaged stored settings are kept aside and play starts from the defaults', async () => {
  const game = await GamePage.open(browser);
  try {
    const damaged = '{"level": 3, "sound": "on"';
    const full = Array.from({ length: 1000 }, (_, i) => JSON.stringify({ time: 'x', event: 'started', level: i }) + '\n').join('');
    // A blank page of the same origin, to leave the items there before the game runs.
    const blank = new URL('seed-storage', url).href;
    await game.page.route(blank, (r) => r.fulfill({ contentType: 'text/html', body: '<!doctype html><title>seed</title>' }));
    await game.page.goto(blank);
    await game.read(`localStorage.setItem('${SETTINGS_KEY}', ${JSON.stringify(damaged)});
                     localStorage.setItem('${ANALYTICS_KEY}', ${JSON.stringify(full)}); true`);
    await game.load();
    check(await game.storage(`${SETTINGS_KEY}.damaged-1`) === damaged, 'the damaged settings were not kept');
    check(game.console.some((l) => l.startsWith('warning:') && l.includes('damaged')), 'the damage was not reported');
    check((await game.state()).level === names[0], 'play did not start from the first level');
    const stored = await game.settings();
    check(stored.level_c === names.length, `the fresh settings read ${JSON.stringify(stored)}`);
    // A full analytics record keeps its latest reports: the oldest one makes way.
    await game.tapButton('Canvas/Pregame/StartButton');
    const record = await game.waitFor(`(r => r.endsWith('"level":1}\\n') && r)(localStorage.getItem('${ANALYTICS_KEY}'))`,
      'the started report');
    const lines = record.trim().split('\n');
    check(lines.length === 1000, `the record holds ${lines.length} reports`);
    check(JSON.parse(lines[0]).level === 1, 'the oldest report was not the one dropped');
    game.noErrors();
  } finally {
    await game.close();
  }
});

scenario('a full storage is reported once, keeps the newest reports, and play goes on', async () => {
  const game = await GamePage.open(browser);
  try {
    const full = Array.from({ length: 1000 }, (_, i) => JSON.stringify({ time: 'x', event: 'started', level: i }) + '\n').join('');
    const blank = new URL('seed-storage', url).href;
    await game.page.route(blank, (r) => r.fulfill({ contentType: 'text/html', body: '<!doctype html><title>seed</title>' }));
    await game.page.goto(blank);
    await game.read(`localStorage.setItem('${ANALYTICS_KEY}', ${JSON.stringify(full)}); true`);
    // The game's page finds the quota spent: no room for the settings at all, and room for
    // about half the analytics record.
    await game.context.addInitScript(({ settingsKey, analyticsKey }) => {
      if (!location.pathname.endsWith('index.html')) return;
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (key === settingsKey || (key === analyticsKey && String(value).length > 30000))
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        return setItem.call(this, key, value);
      };
    }, { settingsKey: SETTINGS_KEY, analyticsKey: ANALYTICS_KEY });
    await game.load();
    await game.tapButton('Canvas/Pregame/StartButton');
    await game.waitFor('!window.Rootswing.query("Canvas/Pregame")', 'the start panel to close');
    const record = await game.waitFor(`(r => r.endsWith('"level":1}\\n') && r)(localStorage.getItem('${ANALYTICS_KEY}'))`,
      'the started report');
    const lines = record.trim().split('\n');
    check(lines.length === 500, `the record holds ${lines.length} reports`);
    check(JSON.parse(lines[0]).level === 501, `the record now starts ${lines[0]}`);
    check(game.errors.length === 1 && game.errors[0].includes('refused to store the settings'),
      `the refused settings were reported as:\n  ${game.errors.join('\n  ') || 'nothing'}`);
    check(await game.storage(SETTINGS_KEY) === null, 'settings were stored after all');
  } finally {
    await game.close();
  }
});

scenario('a 3x phone draws at 2x, and with a 48 px notch the header starts below it', async () => {
  const game = await GamePage.open(browser, { deviceScaleFactor: 3 });
  try {
    await game.load();
    const size = await game.read(`(() => { const c = document.getElementById('canvas');
      return { width: c.width, cssWidth: c.getBoundingClientRect().width }; })()`);
    check(size.width === Math.round(size.cssWidth * MAX_PIXEL_RATIO), `the canvas has ${size.width} pixels for ${size.cssWidth} CSS pixels`);
    check((await game.state()).pixelsPerDp === MAX_PIXEL_RATIO, 'the game does not count 2 pixels per dp');
    // The top edge of the header's pieces on the page, in CSS pixels.
    const headerTop = () => game.read(`(() => {
      const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
      const k = r.height / c.height;
      return Math.min(...['Canvas/LevelText', 'Canvas/SettingsButton'].map((n) => {
        const o = window.Rootswing.query(n);
        return o && o.rect ? r.top + (c.height - (o.rect[1] + o.rect[3])) * k : Infinity;
      }));
    })()`);
    const before = await headerTop();
    check(before < 48, `without a notch the header starts ${before} CSS px from the top`);
    // Headless Chromium reports no insets: stand in for a notch through the page's variable.
    await game.read(`document.documentElement.style.setProperty('--inset-top', '48px'); window.Rootswing.fit(); true`);
    await game.waitFor('window.Rootswing.state().safeArea[3] < window.Rootswing.state().screen[1]', 'the safe area to shrink', 3000);
    await sleep(200);
    const after = await headerTop();
    check(after >= 48, `with a 48 px notch the header starts ${after} CSS px from the top`);
    check(Math.abs(after - before - 48) < 2, `the header moved ${after - before} CSS px, not 48`);
    game.noErrors();
  } finally {
    await game.close();
  }
});

scenario('a still screen draws no frames, and a swing draws again', async () => {
  const game = await GamePage.open(browser);
  try {
    // Level02 (the third): nothing moves once PLAY is pressed, until a joint is tapped.
    await playFrom(game, 3);
    const drawnOver = async (ms) => {
      const a = await game.state();
      await sleep(ms);
      const b = await game.state();
      return { drawn: b.framesDrawn - a.framesDrawn, frames: b.frame - a.frame, seconds: b.realTime - a.realTime };
    };
    await sleep(500);  // the last tween of the start panel has ended
    const rest = await drawnOver(2000);
    measurements.restFramesDrawnPerSecond = rest.drawn / rest.seconds;
    measurements.restFps = rest.frames / rest.seconds;
    check(rest.frames > 30, `the game ran only ${rest.frames} frames in 2 s`);
    check(rest.drawn === 0, `${rest.drawn} of ${rest.frames} frames were drawn at rest`);
    const s = await game.state();
    const turner = s.turners.find((t) => t.tappable);
    check(s.level === names[2] && turner, `${s.level} is not ${names[2]} with a tappable turner`);
    await game.tap(turner.pagePoint);
    await game.waitFor('window.Rootswing.state().turnerMoving', 'the swing', 3000);
    const swing = await drawnOver(300);
    check(swing.drawn > 0, 'the swing drew no frame');
    game.noErrors();
  } finally {
    await game.close();
  }
});

// A phone of 412x915 CSS px at 2.625 device pixels per CSS px (drawn at 2).
const TALL_PHONE = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625 };

scenario('on a 412x915 phone a tap 23 CSS px from a joint swings it', async () => {
  const game = await GamePage.open(browser, TALL_PHONE);
  try {
    const s = await playFrom(game, 3);  // Level02: two roots, far apart
    const turner = s.turners.find((t) => t.tappable);
    check(turner, `${s.level} has no tappable turner`);
    // Of the four points 23 px off, the one farthest from every other turner, so it is this
    // joint's reach that takes it.
    const others = s.turners.filter((t) => t.path !== turner.path);
    const clearance = (p) => Math.min(Infinity, ...others.map((t) => Math.hypot(t.pagePoint.x - p.x, t.pagePoint.y - p.y)));
    const offsets = [[23, 0], [-23, 0], [0, 23], [0, -23]];
    const point = offsets.map(([dx, dy]) => ({ x: turner.pagePoint.x + dx, y: turner.pagePoint.y + dy }))
      .reduce((a, b) => (clearance(b) > clearance(a) ? b : a));
    await game.tap(point);
    const moving = await game.waitFor('(s => s.turnerMoving && s)(window.Rootswing.state())', 'a swing after the tap', 3000);
    const swung = moving.turners.find((t) => t.moving);
    check(swung && swung.path === turner.path, `the tap swung ${swung?.path ?? 'nothing'}, not ${turner.path}`);
    game.noErrors();
  } finally {
    await game.close();
  }
});

scenario('on a 412x915 phone a tap on the Fail card beside its button does nothing to the level', async () => {
  const game = await GamePage.open(browser, TALL_PHONE);
  try {
    // Level04's tap on Y1 crashes; tapped again whenever input is free until the lives
    // are spent (a tap that lands as a turn back ends may go unanswered, as on a phone).
    let s = await playFrom(game, 5);
    const failed = 'window.Rootswing.query("Canvas/Fail")';
    for (let taps = 0; taps < 8 && !(await game.read(failed)); ++taps) {
      const y1 = s.turners.find((t) => t.name === 'Y1');
      check(y1 && y1.tappable, `${s.level} has no tappable Y1`);
      await game.tap(y1.pagePoint);
      await sleep(700);  // the swing, its crash and the turn back
      s = await waitForIdle(game, 'the turn back');
    }
    await game.waitFor(failed, 'the fail panel', 5000);
    await game.waitFor('(s => !s.turnerMoving)(window.Rootswing.state())', 'the last turn back', 5000);
    await sleep(1600);  // past the entrance and its 1.25 s lock: the button would work now
    const card = await game.query('Canvas/Fail/Content/Card');
    const retry = await game.query('Canvas/Fail/Content/RetryButton');
    check(card && retry, 'the fail card or its button is not shown');
    // On the card, level with the button, halfway between the card's edge and the button's.
    const mid = (a, b) => (a + b) / 2;
    const k = await game.read(`(() => { const c = document.getElementById('canvas'); return c.getBoundingClientRect().width / c.width; })()`);
    const cardLeft = card.pagePoint.x - (card.rect[2] / 2) * k;
    const retryLeft = retry.pagePoint.x - (retry.rect[2] / 2) * k;
    const point = { x: mid(cardLeft, retryLeft), y: retry.pagePoint.y };
    const before = await game.state();
    await game.tap(point);
    await game.waitFor(`(s => s.presses > ${before.presses} && s)(window.Rootswing.state())`, 'the press');
    await sleep(800);  // a swing would start after 0.1 s and a contact follow within 0.5 s
    const after = await game.state();
    check(after.frame > before.frame, 'the game did not run after the press');
    check(after.sounds === before.sounds, `${after.sounds - before.sounds} sounds played`);
    check(after.level === before.level && (await game.query('Canvas/Fail')), 'the fail panel closed or the level changed');
    check(!after.turnerMoving && after.inputBlocked === before.inputBlocked, 'a turner moved');
    const moved = after.turners.filter((t, i) => Math.hypot(t.point[0] - before.turners[i].point[0], t.point[1] - before.turners[i].point[1]) > 0.5);
    check(moved.length === 0, `turners moved: ${moved.map((t) => t.path).join(', ')}`);
    await game.page.screenshot({ path: path.join(outDir, 'fail-412x915.png') });
    game.noErrors();
  } finally {
    await game.close();
  }
});

scenario('a session played in the browser replays natively to the same trace, line for line', async () => {
  const level = 'Level04';  // its first tap on Y1 crashes
  const number = names.indexOf(level) + 1;
  check(number > 0, `no ${level} in the level list`);
  const game = await GamePage.open(browser);
  try {
    const blank = new URL('seed-storage', url).href;
    await game.page.route(blank, (r) => r.fulfill({ contentType: 'text/html', body: '<!doctype html><title>seed</title>' }));
    await game.page.goto(blank);
    const progress = JSON.stringify({ level: number, level_inf: number, level_c: names.length });
    await game.read(`localStorage.setItem('${SETTINGS_KEY}', ${JSON.stringify(progress)}); true`);
    // Seven sessions recorded before: the new one is the eighth, and the newest five stay.
    await game.read(`for (let n = 1; n <= 7; ++n) localStorage.setItem('${RECORDING_PREFIX}' + n, 'old');
                     localStorage.setItem('${RECORDINGS_KEY}', '7'); true`);
    await game.load(`${url}?trace`);
    const kept = await game.read(`[1, 2, 3, 4, 5, 6, 7, 8].filter((n) => localStorage.getItem('${RECORDING_PREFIX}' + n) !== null)`);
    check(JSON.stringify(kept) === '[4,5,6,7,8]', `the recordings kept are sessions ${kept}`);
    await game.tapButton('Canvas/Pregame/StartButton');
    let s = await waitForIdle(game, 'input to be free');
    check(s.level === level, `built ${s.level}, not ${level}`);
    const y1 = s.turners.find((t) => t.name === 'Y1');
    check(y1 && y1.tappable, `${level} has no tappable Y1`);
    await game.tap(y1.pagePoint);
    await game.waitFor('(s => s.turnerMoving && s)(window.Rootswing.state())', 'the crashing swing', 3000);
    await playLevelToWin(game);
    // On past the win panel's lock to the next level, played to its win too.
    await sleep(1600);
    await game.tapButton('Canvas/Win/Content/NextButton');
    await game.waitFor(`(s => s && s.level === ${JSON.stringify(names[number])} && s)(window.Rootswing.state())`, 'the next level', 5000);
    await waitForIdle(game, 'input to be free');
    await playLevelToWin(game);
    // The recording reaches storage every second: wait until it holds the frames of the win.
    const won = (await game.state()).frame;
    const session = await game.storage(RECORDINGS_KEY);
    check(session, 'no session was recorded');
    const recordedFrames = (text) => (text || '').split('\n').filter((l) => l.includes('"clock"'))
      .reduce((n, l) => n + JSON.parse(l).clock.length, 0);
    const recording = await game.waitFor(`(r => (${recordedFrames.toString()})(r) > ${won + 10} && r)(localStorage.getItem('${RECORDING_PREFIX}' + ${JSON.stringify(session)}))`,
      'the recording of the win', 10000);
    check(recording && JSON.parse(recording.split('\n')[0]).recording === 1, `the recording reads ${String(recording).slice(0, 80)}`);
    const gameTrace = await game.read('(window.rootswingTrace || []).join("")');
    game.noErrors();
    const file = path.join(outDir, 'web-session.jsonl');
    fs.writeFileSync(file, recording);
    const frames = recordedFrames(recording);
    const replayed = execFileSync(SIMULATOR, ['--replay', file, '--trace', '-'], { encoding: 'utf8', maxBuffer: 64 << 20 })
      .split('\n').filter((l) => l && !l.includes('"type": "end"'));
    const played = gameTrace.split('\n').filter((l) => l && JSON.parse(l).frame < frames);
    fs.writeFileSync(path.join(outDir, 'web-session.trace'), played.join('\n') + '\n');
    fs.writeFileSync(path.join(outDir, 'web-session.replay.trace'), replayed.join('\n') + '\n');
    const differs = played.findIndex((l, i) => l !== replayed[i]);
    check(differs < 0 && played.length === replayed.length,
      `the replay differs at line ${differs < 0 ? Math.min(played.length, replayed.length) + 1 : differs + 1}:\n` +
      `  browser: ${played[differs] ?? '(none)'}\n  native:  ${replayed[differs] ?? '(none)'}`);
    const contacts = played.filter((l) => l.includes('"type": "contact"')).length;
    const wins = played.filter((l) => l.includes('"OnLevelCompleted"')).length;
    check(contacts > 5 && wins === 2, `the session had ${contacts} contacts and ${wins} wins`);
    measurements.replay = { frames, lines: played.length, contacts, recordingBytes: recording.length };
  } finally {
    await game.close();
  }
});

scenario('a recording that finds the storage full makes room by dropping older recordings only', async () => {
  const game = await GamePage.open(browser);
  try {
    const blank = new URL('seed-storage', url).href;
    await game.page.route(blank, (r) => r.fulfill({ contentType: 'text/html', body: '<!doctype html><title>seed</title>' }));
    await game.page.goto(blank);
    await game.read(`for (let n = 1; n <= 4; ++n) localStorage.setItem('${RECORDING_PREFIX}' + n, 'old');
                     localStorage.setItem('${RECORDINGS_KEY}', '4'); true`);
    // The quota is spent while two older recordings remain.
    await game.context.addInitScript(({ prefix }) => {
      if (!location.pathname.endsWith('index.html')) return;
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        const older = [1, 2, 3, 4].filter((n) => this.getItem(prefix + n) !== null).length;
        if (key === prefix + '5' && String(value).length > 0 && older > 2)
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        return setItem.call(this, key, value);
      };
    }, { prefix: RECORDING_PREFIX });
    await game.load();
    const recording = await game.waitFor(`(r => r && r.includes('"clock"') && r)(localStorage.getItem('${RECORDING_PREFIX}5'))`,
      'the recording to reach storage', 5000);
    check(JSON.parse(recording.split('\n')[0]).recording === 1, 'the recording has no header');
    const kept = await game.read(`[1, 2, 3, 4].filter((n) => localStorage.getItem('${RECORDING_PREFIX}' + n) !== null)`);
    check(JSON.stringify(kept) === '[3,4]', `the older recordings kept are ${kept}`);
    check(await game.storage(SETTINGS_KEY) !== null, 'the settings were not stored');
    game.noErrors();
  } finally {
    await game.close();
  }
});

scenario('Escape closes the open panel, the privacy card first', async () => {
  const game = await GamePage.open(browser, { hasTouch: false, isMobile: false });
  try {
    await game.load();
    const gear = await game.waitFor('window.Rootswing.query("Canvas/SettingsButton")', 'the settings button');
    await game.page.mouse.click(gear.pagePoint.x, gear.pagePoint.y);
    await game.waitFor('window.Rootswing.query("Canvas/Settings")', 'the settings panel');
    const privacy = await game.waitFor('window.Rootswing.query("PrivacyButton")', 'the privacy button');
    await game.page.mouse.click(privacy.pagePoint.x, privacy.pagePoint.y);
    await game.waitFor('window.Rootswing.query("Canvas/Privacy/PrivacyPanel")', 'the privacy panel');
    await game.page.keyboard.press('Escape');
    await game.waitFor('!window.Rootswing.query("Canvas/Privacy/PrivacyPanel")', 'the privacy panel to close', 3000);
    check(await game.query('Canvas/Settings'), 'the settings closed with the privacy panel');
    await game.page.keyboard.press('Escape');
    await game.waitFor('!window.Rootswing.query("Canvas/Settings")', 'the settings to close', 3000);
    check(await game.query('Canvas/Pregame'), 'Escape closed the start panel too');
    game.noErrors();
  } finally {
    await game.close();
  }
});

// ---------------------------------------------------------------------------------------
let passed = 0, failed = 0;
// RS_BROWSER_ONLY=TEXT runs only the scenarios whose name holds TEXT.
const only = process.env.RS_BROWSER_ONLY || '';
for (const { name, fn } of scenarios.filter((sc) => sc.name.includes(only))) {
  try {
    await fn();
    ++passed;
    console.log(`ok - ${name}`);
  } catch (e) {
    ++failed;
    console.log(`not ok - ${name}\n    ${String(e.message).split('\n').join('\n    ')}`);
  }
}
await browser.close();

const s = measurements.sizes;
const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
console.log('measurements:');
for (const name of ['game.wasm', 'game.js', 'game.data', 'index.html', 'total'])
  console.log(`  ${name.padEnd(10)} ${kb(s[name].raw).padStart(8)} raw ${kb(s[name].gzip).padStart(8)} gzip`);
console.log(`  first frame ${measurements.firstFrameMs?.toFixed(0) ?? '-'} ms after navigation (goal: under 1500)`);
console.log(`  swing      ${measurements.swingFps?.toFixed(1) ?? '-'} frames per second`);
if (measurements.replay)
  console.log(`  replay     ${measurements.replay.lines} trace lines (${measurements.replay.contacts} contacts) of ${measurements.replay.frames} frames identical natively, from ${measurements.replay.recordingBytes} bytes of recording`);
console.log(`  at rest    ${measurements.restFramesDrawnPerSecond?.toFixed(1) ?? '-'} frames drawn per second (goal: 0) of ${measurements.restFps?.toFixed(1) ?? '-'} run`);
fs.writeFileSync(path.join(outDir, 'measurements.json'), JSON.stringify(measurements, null, 2) + '\n');
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
