// A lost WebGL context comes back with the game drawn as before and still playing.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { analysePixels, distance, lastTrace, openGame, pageAndBrowser, similarity, touchDrag, waitFor } from './harness.mjs';

const phone = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, hasTouch: true };

// Share of the picture's pixels that are not (nearly) black.
async function litShare(page, png) {
  return analysePixels(page, [png], ([{ data: d, width, height }]) => {
    let lit = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 30) lit++;
    return lit / (width * height);
  });
}

describe('a lost WebGL context', () => {
  const env = pageAndBrowser();

  it('pauses the frames while lost, then draws the same level again and plays on', async () => {
    const context = await env.browser.newContext(phone);
    try {
      const page = await openGame(context, `${env.base}/?trace`);
      await touchDrag(page, [[270, 700], [270, 500]], { holdMs: 300 });
      await page.waitForTimeout(1500);
      const shotBefore = await page.screenshot();
      const start = await lastTrace(page);

      await page.evaluate(() => {
        window.loser = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
        window.loser.loseContext();
      });
      await waitFor(page, () => Module.tesseraContext.isLost, 'the context loss');
      const lostAt = (await lastTrace(page)).frame;
      await page.waitForTimeout(500);
      assert.equal((await lastTrace(page)).frame, lostAt, 'frames ran without a context');

      await page.evaluate(() => window.loser.restoreContext());
      await waitFor(page, (f) => !Module.tesseraContext.isLost && JSON.parse(new TextDecoder()
        .decode(FS.readFile('/tmp/trace.jsonl')).trim().split('\n').pop()).frame > f + 30, 'frames after the restore', lostAt);
      const shotAfter = await page.screenshot();
      const lit = await litShare(page, shotAfter);
      const { share } = await similarity(page, shotBefore, shotAfter, 24);
      console.log(`# after the restore: ${(lit * 100).toFixed(1)} % of the pixels lit, ` +
                  `${(share * 100).toFixed(1)} % within 24/255 of the frame before the loss`);
      assert.ok(lit > 0.95, `the canvas is dark after the restore (${(lit * 100).toFixed(1)} % lit)`);
      assert.ok(share > 0.85, `the restored frame does not look like the one before (${(share * 100).toFixed(1)} %)`);
      const restored = await lastTrace(page);
      assert.equal(restored.CurrentLevel, start.CurrentLevel, 'the level changed');
      assert.ok(restored.PaintedCounter >= start.PaintedCounter, 'filled holes were lost');

      // Play goes on: a drag still moves the scooper (back down the board, away from the wall
      // the first drag may have pushed it to).
      await touchDrag(page, [[270, 450], [200, 750]], { holdMs: 500 });
      await page.waitForTimeout(500);
      const moved = await lastTrace(page);
      assert.ok(distance(moved.scooper.position, restored.scooper.position) > 0.5,
                `the scooper did not follow the finger after the restore: ${JSON.stringify(moved.scooper)}`);
      assert.ok(!page.log.some((l) => /pageerror|GL_INVALID|WebGL: INVALID/.test(l)),
                page.log.filter((l) => /pageerror|INVALID/.test(l)).slice(0, 5).join('\n'));
    } finally {
      await context.close();
    }
  });
});
