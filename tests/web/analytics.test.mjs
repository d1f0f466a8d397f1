// The page's analytics upload: the outbox in the page's data folder, batches posted through fetch
// to a collector on another loopback origin (CORS), kept until a 2xx answer, never sent twice.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { describe, it } from 'node:test';

import { openGame, pageAndBrowser, readDatabase, repo, saved, touchDrag, waitFor } from './harness.mjs';

const phone = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, hasTouch: true };

/// A collector for the page's origin: answers each POST with the next status of `statuses` (then
/// 200) and keeps every batch with the status it got.
async function collector(origin, statuses) {
  const batches = [], preflights = [];
  const cors = { 'access-control-allow-origin': origin, 'access-control-allow-methods': 'POST',
                 'access-control-allow-headers': 'content-type, x-write-key', vary: 'origin' };
  const server = http.createServer((req, res) => {
    if (req.method === 'OPTIONS') { preflights.push(req.headers.origin); res.writeHead(204, cors); res.end(); return; }
    let body = '';
    req.on('data', (c) => { body += c; });
    req.on('end', () => {
      const status = statuses.length ? statuses.shift() : 200;
      const batch = JSON.parse(body);
      batches.push({ status, origin: req.headers.origin, key: req.headers['x-write-key'], install: batch.install_id,
                     firstLaunch: batch.first_launch_ms, events: batch.events });
      res.writeHead(status, { ...cors, 'content-type': 'application/json' });
      res.end(JSON.stringify(status === 200 ? { received: batches.at(-1).events.length } : { error: 'try later' }));
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, batches, preflights, url: `http://127.0.0.1:${server.address().port}/v1/batch` };
}

/// The outbox of the page as [uid, sent] rows.
function outboxOf({ db, wal }) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'tessera-events-')), 'events.db');
  fs.writeFileSync(file, Buffer.from(db));
  if (wal) fs.writeFileSync(file + '-wal', Buffer.from(wal));
  return JSON.parse(execFileSync('python3', ['-c',
    'import json, sqlite3, sys\n' +
    'print(json.dumps(list(sqlite3.connect(sys.argv[1]).execute("SELECT uid, sent FROM events ORDER BY seq"))))', file]));
}

async function until(cond, what, ms = 60000) {
  const end = Date.now() + ms;
  while (!(await cond())) {
    if (Date.now() > end) throw new Error(`waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

describe('the page\'s analytics upload', () => {
  const env = pageAndBrowser();

  it('sends the run\'s events to the collector, keeps a refused batch for a retry and sends none twice', async () => {
    const c = await collector(env.base, [503]);
    const context = await env.browser.newContext(phone);
    try {
      const url = `${env.base}/?trace&analytics-url=${encodeURIComponent(c.url)}`;
      const page = await openGame(context, url);
      await touchDrag(page, [[270, 700], [270, 450]], { holdMs: 300 });
      const acked = () => c.batches.filter((b) => b.status === 200);
      await until(() => acked().length > 0, 'a batch the collector took', 90000);
      const refused = c.batches[0];
      assert.equal(refused.status, 503);
      assert.ok(c.preflights.length > 0 && c.preflights.every((o) => o === env.base), `preflights: ${c.preflights}`);

      // Everything the page recorded so far reaches the collector and is marked sent.
      let rows;
      await until(async () => {
        rows = outboxOf(await readDatabase(page, 'events.db'));
        return rows.length > 0 && rows.every(([, sent]) => sent === 1);
      }, 'every recorded event to be sent');
      const ids = (batches) => batches.flatMap((b) => b.events.map((e) => e.id));
      const took = ids(acked());
      assert.equal(new Set(took).size, took.length, 'an event was taken twice');
      assert.deepEqual([...took].sort(), rows.map(([uid]) => uid).sort(), 'the collector and the outbox disagree');
      for (const id of ids([refused])) assert.ok(took.includes(id), `the refused event ${id} was not sent again`);
      for (const e of acked().flatMap((b) => b.events))
        assert.ok(e.id && e.service && e.name && Number.isInteger(e.time_ms) && e.session, JSON.stringify(e));
      // Each batch says which build and which install it comes from.
      const shippedKey = JSON.parse(fs.readFileSync(path.join(repo, 'assets/data/services.json'), 'utf8'))
        .Custom_Analytics.collectorWriteKey;
      for (const b of c.batches) {
        assert.equal(b.key, shippedKey);
        assert.match(b.install, /^[0-9a-f]{32}$/);
        assert.ok(Number.isInteger(b.firstLaunch) && b.firstLaunch > 0);
      }

      // The next session sends its own events only: what was taken stays sent across a reload.
      await saved(page);
      const before = c.batches.length;
      await page.reload();
      await waitFor(page, () => Module.tesseraPage && Module.tesseraPage.frames > 0, 'the first frame after the reload');
      await until(() => c.batches.slice(before).some((b) => b.status === 200), 'a batch of the second session', 90000);
      const again = ids(c.batches.slice(before));
      assert.ok(again.length > 0);
      for (const id of again) assert.ok(!took.includes(id), `the taken event ${id} was sent again`);
      console.log(`# ${c.batches.length} batches (${c.batches.filter((b) => b.status !== 200).length} refused), ` +
                  `${took.length + again.length} events taken, ${c.preflights.length} preflights`);
    } finally {
      await context.close();
      c.server.close();
    }
  });

  it('takes an upload address only on its own origin or on loopback', async () => {
    const context = await env.browser.newContext(phone);
    try {
      const page = await openGame(context, `${env.base}/?analytics-url=${encodeURIComponent('https://collector.example/v1/batch')}`);
      assert.ok(!(await page.evaluate(() => Module['arguments'])).includes('--analytics-url'));
      assert.ok(page.log.some((l) => /ignoring an analytics address/.test(l)), page.log.join('\n'));
    } finally {
      await context.close();
    }
  });
});
