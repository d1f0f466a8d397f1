// Figures for the web page (not a test): sizes, time to the first frame, frames per second on a
// given level in headless Chromium, and screenshots at a phone and a desktop viewport.
//   node tests/web/figures.mjs [LEVEL_PREFS_DB] [OUT_DIR]
// LEVEL_PREFS_DB: stored settings (made by the desktop build) that put the player on the level to
// measure; without it the first level is measured.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { launch, openGame, pageDir, putStored, serve, touchDrag } from './harness.mjs';

const prefs = process.argv[2];
const out = process.argv[3] || '/tmp/tessera-web-figures';
fs.mkdirSync(out, { recursive: true });

for (const f of ['tessera.wasm', 'tessera.js', 'tessera.data']) {
  const b = fs.readFileSync(path.join(pageDir, f));
  console.log(`${f}: ${b.length} bytes, ${zlib.gzipSync(b, { level: 9 }).length} gzipped`);
}

const { server, base } = await serve();
const browser = await launch();
try {
  const firsts = [];
  for (let i = 0; i < 3; i++) {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const page = await openGame(context, `${base}/`);
    firsts.push(await page.evaluate(() => Module.tesseraPage.firstFrameMs));
    await context.close();
  }
  console.log(`first frame after page load: ${firsts.map((v) => v.toFixed(0)).join(', ')} ms`);

  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true });
  if (prefs) await putStored(context, base, 'prefs.db', fs.readFileSync(prefs));
  const page = await openGame(context, `${base}/?seconds=40`);
  await page.waitForTimeout(2000);
  const count = async (ms, during) => {
    const f0 = await page.evaluate(() => Module.tesseraPage.frames);
    const t0 = Date.now();
    await (during ? during() : page.waitForTimeout(ms));
    return ((await page.evaluate(() => Module.tesseraPage.frames)) - f0) / ((Date.now() - t0) / 1000);
  };
  const idle = await count(4000);
  const pushing = await count(0, () => touchDrag(page, [[270, 800], [270, 500], [350, 350], [190, 350]], { ms: 1300 }));
  await page.screenshot({ path: path.join(out, 'level.png') });
  await page.waitForFunction(() => Module.tesseraPage.exitCode !== null, null, { timeout: 60000 });
  console.log(`frames per second: ${idle.toFixed(1)} at rest, ${pushing.toFixed(1)} while pushing`);
  console.log(page.log.filter((l) => l.startsWith('summary') || l.startsWith('session')).join('\n'));
  await context.close();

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
} finally {
  await browser.close();
  server.close();
}
