// The page's layout: a portrait column on wide windows, the whole page on a phone held upright.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { distance, lastTrace, openGame, pageAndBrowser, touchDrag } from './harness.mjs';

const box = (page) => page.evaluate(() => {
  const r = Module.canvas.getBoundingClientRect();
  return { left: r.left, top: r.top, width: r.width, height: r.height, right: innerWidth - r.right,
           bottom: innerHeight - r.bottom, pixels: [Module.canvas.width, Module.canvas.height],
           background: getComputedStyle(document.body).backgroundImage };
});

describe('the page\'s layout', () => {
  const env = pageAndBrowser();

  it('stands the game in a centred portrait column on a wide window, and plays inside it', async () => {
    const context = await env.browser.newContext({ viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 });
    try {
      const page = await openGame(context, `${env.base}/?trace`);
      const b = await box(page);
      console.log(`# 1366x768: canvas ${b.width}x${b.height} at ${b.left},${b.top}, ${b.pixels.join('x')} pixels`);
      const aspect = b.width / b.height;
      assert.ok(aspect >= 9 / 19.5 - 1e-3 && aspect <= 9 / 16 + 1e-3, `not a portrait column: ${b.width}x${b.height}`);
      assert.equal(b.height, 768);
      assert.ok(Math.abs(b.left - b.right) <= 1 && b.top === 0 && b.bottom === 0, `not centred: ${JSON.stringify(b)}`);
      assert.deepEqual(b.pixels, [Math.round(b.width), 768], 'the game does not draw at the column\'s size');
      assert.match(b.background, /gradient/, 'the page around the column has no background of its own');

      // A mouse drag inside the column steers the scooper.
      const start = await lastTrace(page);
      const x = b.left + b.width / 2;
      await page.mouse.move(x, 600);
      await page.mouse.down();
      for (let k = 1; k <= 25; k++) { await page.mouse.move(x - 3 * k, 600 - 10 * k); await page.waitForTimeout(33); }
      await page.waitForTimeout(500);
      await page.mouse.up();
      await page.waitForTimeout(500);
      const moved = await lastTrace(page);
      assert.ok(distance(moved.scooper.position, start.scooper.position) > 1,
                `the scooper did not follow the mouse: ${JSON.stringify(moved.scooper)}`);
    } finally {
      await context.close();
    }
  });

  it('fills a phone\'s page held upright, as before', async () => {
    const context = await env.browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true });
    try {
      const page = await openGame(context, `${env.base}/?trace`);
      const b = await box(page);
      assert.deepEqual([b.left, b.top, b.width, b.height], [0, 0, 390, 844], JSON.stringify(b));
      assert.deepEqual(b.pixels, [1170, 2532]);
      const start = await lastTrace(page);
      await touchDrag(page, [[195, 650], [195, 400]], { holdMs: 500 });
      await page.waitForTimeout(500);
      assert.ok(distance((await lastTrace(page)).scooper.position, start.scooper.position) > 1, 'the scooper did not follow the finger');
    } finally {
      await context.close();
    }
  });
});
