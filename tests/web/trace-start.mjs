// One load of the page in headless Chromium with the browser's performance trace running,
// from before navigation to the game's first frame; writes the trace (Chrome's JSON trace
// format, for chrome://tracing or Perfetto) and prints where the time went on the way.
// Usage: node trace-start.mjs URL OUT.json [SLOWDOWN]
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';

const [url, outPath, rateArg] = process.argv.slice(2);
const rate = Number(rateArg || 1);
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const chromiumPath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'],
  { encoding: 'utf8' }).trim();
const browser = await chromium.launch({ executablePath: chromiumPath, headless: true });
const context = await browser.newContext(PHONE);
const page = await context.newPage();
const cdp = await context.newCDPSession(page);
if (rate !== 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate });
const events = [];
cdp.on('Tracing.dataCollected', (e) => events.push(...e.value));
const finished = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
await cdp.send('Tracing.start', {
  transferMode: 'ReportEvents',
  traceConfig: { includedCategories: ['devtools.timeline', 'v8', 'v8.wasm', 'v8.execute', 'blink.user_timing',
    'loading', 'netlog', 'disabled-by-default-devtools.timeline', 
    'disabled-by-default-devtools.timeline.frame', 'gpu', 'toplevel'] },
});
await page.goto(url);
await page.waitForFunction(() => window.Rootswing && window.Rootswing.firstFrameMs !== null, null, { timeout: 30000 });
const firstFrameMs = await page.evaluate(() => window.Rootswing.firstFrameMs);
const marks = await page.evaluate(() => performance.getEntriesByType('mark').map((m) => [m.name, m.startTime])
  .concat(performance.getEntriesByType('resource').map((r) => [r.name.split('/').pop() + ' fetched', r.responseEnd])));
await cdp.send('Tracing.end');
await finished;
await browser.close();
writeFileSync(outPath, JSON.stringify({ traceEvents: events }));
console.log(JSON.stringify({ firstFrameMs, marks }, null, 1));
