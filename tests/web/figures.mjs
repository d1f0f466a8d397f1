// Figures for the web page (not a test): sizes, time to the first frame from the network and from
// the offline copy, frames per second on a given level in headless Chromium, and screenshots at a
// phone and a desktop viewport.
//   node tests/web/figures.mjs [--page DIR] [--runs N] [--quick] [LEVEL_PREFS_DB] [OUT_DIR]
// --page: the page folder to measure (default build/web; a copy of an older build compares builds).
// --quick: sizes and first-frame times only. LEVEL_PREFS_DB: stored settings (made by the desktop
// build) that put the player on the level to measure; without it the first level is measured.
// Pin it to two cores for figures that compare: taskset -c 0,1 node tests/web/figures.mjs
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { parseArgs } from 'node:util';

import { launch, openGame, pageDir, putStored, serve, touchDrag, waitFor } from './harness.mjs';

const { values: opts, positionals } = parseArgs({ allowPositionals: true, options: {
  page: { type: 'string', default: pageDir }, runs: { type: 'string', default: '5' }, quick: { type: 'boolean' } } });
const dir = path.resolve(opts.page);
const runs = Number(opts.runs);
const prefs = positionals[0];
const out = positionals[1] || '/tmp/tessera-web-figures';
fs.mkdirSync(out, { recursive: true });

const kb = (n) => `${(n / 1e6).toFixed(3)} MB`;
const sizes = {};
(function walk(sub) {
  for (const e of fs.readdirSync(path.join(dir, sub), { withFileTypes: true })) {
    const rel = sub ? `${sub}/${e.name}` : e.name;
    if (e.isDirectory()) walk(rel);
    else if (!rel.endsWith('.gz')) {
      const b = fs.readFileSync(path.join(dir, rel));
      sizes[rel] = { raw: b.length, gz: zlib.gzipSync(b, { level: 9 }).length };
    }
  }
})('');
let raw = 0, gz = 0;
for (const [f, s] of Object.entries(sizes)) {
  console.log(`${f}: ${s.raw} bytes, ${s.gz} gzipped`);
  raw += s.raw; gz += s.gz;
}
console.log(`all ${Object.keys(sizes).length} files: ${kb(raw)}, ${kb(gz)} gzipped`);

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const list = (v) => `${v.map((x) => x.toFixed(0)).join(', ')} ms (median ${median(v).toFixed(0)})`;

const { server, base } = await serve(() => null, { dir });
const browser = await launch();
try {
  const firsts = [], offline = [];
  let before = null;
  for (let i = 0; i < runs; i++) {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const page = await openGame(context, `${base}/`);
    firsts.push(await page.evaluate(() => Module.tesseraPage.firstFrameMs));
    // What the page fetched before its first frame, as the browser received it (encoded sizes).
    before ??= await page.evaluate(() => performance.getEntriesByType('resource')
      .filter((r) => r.responseEnd <= Module.tesseraPage.firstFrameMs)
      .map((r) => [new URL(r.name).pathname, r.encodedBodySize]));
    // The page's offline copy, where the build has one: the next load with the network cut.
    if (await page.evaluate(() => !!window.tesseraOffline)) {
      await waitFor(page, () => window.tesseraOffline.ready, 'the offline copy');
      await page.close();  // one game at a time on the cores
      await context.setOffline(true);
      const again = await openGame(context, `${base}/`);
      offline.push(await again.evaluate(() => Module.tesseraPage.firstFrameMs));
    }
    await context.close();
  }
  console.log(`before the first frame: ${before.map(([p, n]) => `${p} ${n}`).join(', ')}; ` +
              `${kb(before.reduce((a, [, n]) => a + n, 0))} over the wire`);
  console.log(`first frame after page load: ${list(firsts)}`);
  if (offline.length) console.log(`first frame from the offline copy: ${list(offline)}`);
  if (!opts.quick) {
    // Frames as fast as the page can draw them (no vsync), so the rate shows each frame's cost.
    const free = await launch({ args: ['--disable-frame-rate-limit', '--disable-gpu-vsync'] });
    const context = await free.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true });
    // Each game frame's time on the main thread, from its animation frame's start to the page's
    // end-of-frame hook: the module's code and its GL calls, apart from the rasteriser's threads.
    await context.addInitScript(() => {
      const raf = window.requestAnimationFrame.bind(window);
      window.frameCpuMs = [];
      window.requestAnimationFrame = (cb) => raf((t) => { window.frameStart = performance.now(); cb(t); });
    });
    if (prefs) await putStored(context, base, 'prefs.db', fs.readFileSync(prefs));
    const page = await openGame(context, `${base}/?seconds=40`);
    await page.evaluate(() => {
      const done = Module.tesseraPage.frameDone;
      Module.tesseraPage.frameDone = () => { window.frameCpuMs.push(performance.now() - window.frameStart); done(); };
    });
    await page.waitForTimeout(2000);
    const count = async (ms, during) => {
      const [f0, c0] = await page.evaluate(() => [Module.tesseraPage.frames, window.frameCpuMs.length]);
      const t0 = Date.now();
      await (during ? during() : page.waitForTimeout(ms));
      const [f1, cpu] = await page.evaluate((c) => [Module.tesseraPage.frames, window.frameCpuMs.slice(c)], c0);
      const sorted = cpu.sort((a, b) => a - b);
      return { fps: (f1 - f0) / ((Date.now() - t0) / 1000), median: sorted[sorted.length >> 1],
               p90: sorted[Math.floor(sorted.length * 0.9)] };
    };
    const idle = await count(4000);
    const pushing = await count(0, () => touchDrag(page, [[270, 800], [270, 500], [350, 350], [190, 350]], { ms: 1300 }));
    await page.screenshot({ path: path.join(out, 'level.png') });
    await page.waitForFunction(() => Module.tesseraPage.exitCode !== null, null, { timeout: 60000 });
    const show = (f) => `${f.fps.toFixed(1)} fps, frame CPU median ${f.median.toFixed(2)} ms (p90 ${f.p90.toFixed(2)})`;
    console.log(`at rest: ${show(idle)}; while pushing: ${show(pushing)}`);
    console.log(page.log.filter((l) => l.startsWith('summary') || l.startsWith('session')).join('\n'));
    await context.close();
    await free.close();

    for (const [name, viewport, dpr] of [['phone-390x844-dpr3', { width: 390, height: 844 }, 3],
                                         ['desktop-1366x768', { width: 1366, height: 768 }, 1]]) {
      const c = await browser.newContext({ viewport, deviceScaleFactor: dpr, hasTouch: dpr > 1 });
      const p = await openGame(c, `${base}/`);
      await p.waitForTimeout(2500);
      const canvas = await p.evaluate(() => [Module.canvas.width, Module.canvas.height, devicePixelRatio]);
      console.log(`${name}: canvas ${canvas[0]}x${canvas[1]} at device pixel ratio ${canvas[2]}`);
      await p.screenshot({ path: path.join(out, `${name}.png`) });
      await c.close();
    }
  }
} finally {
  await browser.close();
  server.close();
}
