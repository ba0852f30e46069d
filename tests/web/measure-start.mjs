// Time from navigation to the game's first frame in headless Chromium, as a phone, each load
// in a fresh context (nothing cached), at the given CPU slowdowns; beside it, the same for
// an empty page's first animation frame, so that the browser's own start is known. The
// game's phases are the moments its downloads end (resource timing) and the marks it sets
// on the page's timeline as it starts (performance.mark), each a median over the runs.
// Usage: node measure-start.mjs URL RUNS RATE... [--also NAME=URL]... ; prints one JSON object.
// Each --also page (another build, say the one before a change) is loaded in turn with the
// game's, interleaved, and reported beside it.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';

const args = process.argv.slice(2);
const others = [];
for (let i = args.indexOf('--also'); i >= 0; i = args.indexOf('--also')) {
  const [also] = args.splice(i, 2).slice(1);
  const eq = (also || '').indexOf('=');
  if (eq <= 0) throw new Error(`--also wants NAME=URL, not ${also}`);
  others.push({ name: also.slice(0, eq), url: also.slice(eq + 1) });
}
const [url, runsArg, ...rateArgs] = args;
const runs = Number(runsArg || 11);
const rates = (rateArgs.length ? rateArgs : ['1']).map(Number);
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const EMPTY = 'data:text/html,<script>window.firstFrameMs=null;' +
  'requestAnimationFrame(()=>{window.firstFrameMs=performance.now();});</script>';

const chromiumPath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'],
  { encoding: 'utf8' }).trim();
const browser = await chromium.launch({ executablePath: chromiumPath, headless: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Every mark and download end of the page, by name, in ms from navigation.
const PHASES = `(() => {
  const out = {};
  for (const r of performance.getEntriesByType('resource')) out[r.name.split('/').pop() + ' downloaded'] = r.responseEnd;
  for (const m of performance.getEntriesByType('mark')) out[m.name] = m.startTime;
  return out;
})()`;

async function once(target, expression, rate, phases) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (rate !== 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await page.goto(target);
  const end = Date.now() + 30000;
  let ms = null;
  while (ms === null && Date.now() < end) {
    ms = (await cdp.send('Runtime.evaluate', { expression, returnByValue: true })).result.value ?? null;
    if (ms === null) await sleep(20);
  }
  if (phases && ms !== null) phases.push((await cdp.send('Runtime.evaluate', { expression: PHASES, returnByValue: true })).result.value);
  await context.close();
  return ms;
}

function phaseMedians(phases) {
  const names = [...new Set(phases.flatMap((p) => Object.keys(p)))];
  return Object.fromEntries(names.map((n) => [n, Math.round(median(phases.map((p) => p[n] ?? null)))])
    .sort((a, b) => a[1] - b[1]));
}
const median = (xs) => {
  const s = xs.filter((x) => x !== null).sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : null;
};
const result = {};
for (const rate of rates) {
  const game = [], empty = [], phases = [];
  const more = others.map(() => ({ runs: [], phases: [] }));
  const GAME_FIRST_FRAME = 'window.Rootswing && window.Rootswing.firstFrameMs';
  for (let i = 0; i < runs; ++i) {  // interleaved, so all see the same load
    empty.push(await once(EMPTY, 'window.firstFrameMs', rate));
    game.push(await once(url, GAME_FIRST_FRAME, rate, phases));
    for (const [k, o] of others.entries()) more[k].runs.push(await once(o.url, GAME_FIRST_FRAME, rate, more[k].phases));
  }
  result[`slowdown ${rate}`] = { gameFirstFrameMs: median(game), emptyPageFirstFrameMs: median(empty),
                                 gameRuns: game.map((x) => x && Math.round(x)), phases: phaseMedians(phases) };
  for (const [k, o] of others.entries())
    Object.assign(result[`slowdown ${rate}`], { [o.name]: { firstFrameMs: median(more[k].runs),
      runs: more[k].runs.map((x) => x && Math.round(x)), phases: phaseMedians(more[k].phases) } });
}
await browser.close();
console.log(JSON.stringify(result, null, 2));
