// A browser killed (SIGKILL of its own process, as a crash or a phone
// reclaiming it) one second after a rewarded advert keeps the reward: each
// change is committed to the disk before the game goes on.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, openGame, tap, waitFor, tapUntilAdvert, stored } from './harness.mjs';

// The browser this process launched: playwright's persistent context gives no handle on it.
function browserPid() {
  const out = execFileSync('ps', ['-o', 'pid=,args=', '--ppid', String(process.pid)], { encoding: 'utf8' });
  const line = out.split('\n').find((l) => /chrom/.test(l) && !/--type=/.test(l));
  assert.ok(line, `no browser among this process's children:\n${out}`);
  return Number(line.trim().split(/\s+/)[0]);
}

test('killed one second after a rewarded advert, the browser keeps the reward, try after try', async () => {
  for (let attempt = 1; attempt <= 3; ++attempt) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'trivia-kill-'));
    try {
      const first = await launch({ profile });
      const page = await openGame(first.context, first.url);
      await tap(page, 'Canvas/Languages/EN');
      await waitFor(page, 'Canvas/Play');
      await tap(page, 'Canvas/Market');
      await tapUntilAdvert(page, 'Canvas/Izle');
      // Watched to its end, it closes itself and the 20 gold are written in that frame.
      await page.waitForSelector('#advert', { state: 'hidden', timeout: 15000 });
      const pid = browserPid();
      const gone = new Promise((resolve) => first.context.once('close', resolve));
      await new Promise((r) => setTimeout(r, 1000));  // the behaviour under test: killed one second after
      process.kill(pid, 'SIGKILL');
      await gone;
      await first.stopServer();

      const again = await launch({ profile, port: Number(new URL(first.url).port) });
      try {
        const page2 = await openGame(again.context, again.url);
        await waitFor(page2, 'Canvas/Play');
        assert.deepEqual(await stored(page2, { dil: '2', altin: '120' }).then((s) => [s.dil, s.altin]), ['2', '120'], `try ${attempt}`);
      } finally {
        await again.close();
      }
    } finally {
      fs.rmSync(profile, { recursive: true, force: true });
    }
  }
});
