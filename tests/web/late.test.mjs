// The page's second download (tessera-late.data: the sounds and the collection's pictures), fetched
// after the first frame: an offline start takes it from the offline copy and plays, and the
// screens that show it open with it; without it the game still plays.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { analysePixels, copyOfPage, fillAHole, launch, openGame, serve, waitFor } from './harness.mjs';

const phone = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, hasTouch: true };

// Where the menu's buttons and the garage's close button stand at 540 x 960.
const vehiclesButton = [122, 757], garageButton = [418, 757], garageClose = [448, 142];

async function shown(page, window) {
  await waitFor(page, (w) => {
    const lines = new TextDecoder().decode(FS.readFile('/tmp/trace.jsonl')).trim().split('\n');
    return JSON.parse(lines[lines.length - 1]).windows.includes(w);
  }, `the ${window}`, window);
  await page.waitForTimeout(600);  // the window's opening animation
}

async function tap(page, [x, y]) {
  await page.touchscreen.tap(x, y);
}

// Share of the pixels in the box [x0, y0, x1, y1] of a screenshot further than 40 in some channel
// from the colour `plain`: what a picture or a model puts on a plain card or floor.
async function drawnShare(page, box, plain) {
  return analysePixels(page, [await page.screenshot()], ([img], { box, plain }) => {
    const [x0, y0, x1, y1] = box;
    let n = 0;
    for (let y = y0; y < y1; y++) {
      for (let x = x0; x < x1; x++) {
        const i = 4 * (y * img.width + x);
        const d = img.data;
        if (Math.abs(d[i] - plain[0]) > 40 || Math.abs(d[i + 1] - plain[1]) > 40 || Math.abs(d[i + 2] - plain[2]) > 40) n++;
      }
    }
    return n / ((x1 - x0) * (y1 - y0));
  }, { box, plain });
}

describe('the second download', () => {
  let browser;

  before(async () => { browser = await launch(); });
  after(async () => { await browser?.close(); });

  it('comes from the offline copy: the game plays, the garage shows its models and the collection its pictures', async () => {
    const { base, stop } = await serve();
    const context = await browser.newContext(phone);
    try {
      const first = await openGame(context, `${base}/?trace`);
      await waitFor(first, () => window.tesseraOffline.ready && !!navigator.serviceWorker.controller, 'the offline copy');
      await stop();

      await first.reload();
      const page = first;
      await waitFor(page, () => Module.tesseraPage && Module.tesseraPage.frames > 0, 'the first frame offline');
      await waitFor(page, () => window.tesseraLate.loaded, 'the second download from the offline copy');
      const files = await page.evaluate(() => [FS.readdir('/assets/sounds'), FS.readdir('/assets/collection')]);
      assert.ok(files[0].includes('music_loop.wav'), `no sounds: ${files[0]}`);
      assert.ok(files[1].length > 50, `the collection's pictures are missing: ${files[1].length - 2} of them`);

      // The loading window's 1.1 s, then the menu.
      await page.waitForTimeout(1500);
      await tap(page, garageButton);
      await shown(page, 'GarageWindow');
      // The chosen vehicle's model in the middle of the stage's grey floor.
      const model = await drawnShare(page, [170, 400, 370, 560], [216, 218, 226]);
      assert.ok(model > 0.1, `the garage shows no model (${(model * 100).toFixed(1)} % drawn)`);
      await tap(page, garageClose);
      await page.waitForTimeout(800);

      await tap(page, vehiclesButton);
      await shown(page, 'CollectionWindow');
      // The first tile's picture on its pale card.
      const picture = await drawnShare(page, [60, 230, 220, 330], [237, 240, 247]);
      assert.ok(picture > 0.1, `the first tile shows no picture (${(picture * 100).toFixed(1)} % drawn)`);
    } finally {
      await context.close();
      await stop();
    }
  });

  it('is not needed to play: without it the game starts and fills a hole', async () => {
    const dir = copyOfPage((d) => {
      for (const f of ['tessera-late.data', 'tessera-late.data.gz']) fs.rmSync(path.join(d, f), { force: true });
    });
    const srv = await serve(() => null, { dir });
    const context = await browser.newContext(phone);
    try {
      const page = await openGame(context, `${srv.base}/?trace`);
      await waitFor(page, () => window.tesseraLate.error !== null, 'the failed second download');
      assert.match(await page.evaluate(() => window.tesseraLate.error), /404/);
      const { trace } = await fillAHole(page);
      assert.ok(trace.PaintedCounter > 0, 'no hole filled without the second download');
      assert.ok(!page.log.some((l) => l.startsWith('pageerror')), page.log.join('\n'));
    } finally {
      await context.close();
      await srv.stop();
    }
  });
});
