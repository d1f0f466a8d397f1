// The first touch under the browser's autoplay rule: the sound starts with it, not before, and the
// page asks for full screen (and the portrait lock where it is allowed).
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { launch, serve, touchDrag } from './harness.mjs';

describe('the first touch', () => {
  let server, base, browser;

  before(async () => {
    ({ server, base } = await serve());
    browser = await launch({ autoplay: 'user-gesture-required' });
  });

  after(async () => {
    await browser?.close();
    server?.close();
  });

  it('starts the sound with a drag, not before, and takes the full screen', async () => {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true, isMobile: true });
    try {
      // This Chromium starts every audio context running when driven through DevTools, whatever
      // --autoplay-policy says; the page gets the rule itself: a context made before any gesture
      // starts suspended, and resume() works only inside a gesture (a touchstart is none).
      await context.addInitScript(() => {
        const Native = window.AudioContext;
        window.AudioContext = class extends Native {
          constructor(...args) {
            super(...args);
            this.blocked = !navigator.userActivation.hasBeenActive;
            if (this.blocked) super.suspend();
          }
          resume() {
            // As Chromium does: a warning, and a promise that waits for a resume that is allowed.
            if (this.blocked && !navigator.userActivation.isActive) {
              console.warn('The AudioContext was not allowed to start');
              return new Promise(() => {});
            }
            this.blocked = false;
            return super.resume();
          }
        };
      });
      const page = await context.newPage();
      page.log = [];
      page.on('console', (m) => page.log.push(m.text()));
      page.on('pageerror', (e) => page.log.push('pageerror: ' + e.message));
      await page.goto(`${base}/`);
      // Read through DevTools without a gesture: Playwright's own evaluate counts as one.
      const cdp = await context.newCDPSession(page);
      const read = async (expression) => (await cdp.send('Runtime.evaluate',
        { expression, returnByValue: true, userGesture: false })).result.value;
      const until = async (expression, what, ms = 60000) => {
        const deadline = Date.now() + ms;
        while (!(await read(expression))) {
          if (Date.now() > deadline) throw new Error(`waiting for ${what}\n${page.log.slice(-20).join('\n')}`);
          await new Promise((r) => setTimeout(r, 50));
        }
      };
      await until('!!(window.Module && Module.tesseraPage && Module.tesseraPage.frames > 30 && Module.SDL2 && Module.SDL2.audioContext)',
                  'the game\'s frames and its audio context');
      assert.equal(await read('Module.SDL2.audioContext.state'), 'suspended');
      assert.equal(await read('document.fullscreenElement === null'), true);

      // A finger's drag, no tap: a phone sends no mouse events for it.
      await touchDrag(page, [[270, 700], [270, 500]], { ms: 300 });
      await until('Module.SDL2.audioContext.state === "running"', 'the sound to start', 5000);
      await until('window.tesseraFirstTouch.screen !== null', 'the answer to the full-screen request');
      assert.equal(await read('window.tesseraFirstTouch.screen'), 'full');
      assert.equal(await read('document.fullscreenElement === document.documentElement'), true);
      // A desktop browser refuses the portrait lock; the refusal is only logged.
      await until('window.tesseraFirstTouch.orientation !== null', 'the answer to the portrait lock');
      const orientation = await read('window.tesseraFirstTouch.orientation');
      assert.ok(['portrait', 'refused', 'unavailable'].includes(orientation), orientation);
      if (orientation === 'refused') assert.ok(page.log.some((l) => /portrait lock refused/.test(l)), page.log.join('\n'));
      assert.ok(!page.log.some((l) => l.startsWith('pageerror')), page.log.join('\n'));
    } finally {
      await context.close();
    }
  });
});
