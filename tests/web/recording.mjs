// A session recorded in the browser (?record) and handed on: the page downloads it on R and on
// its control, and the desktop build replays each download headless to the state the page had
// at that moment, from the save the page started from.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {addMoney, check, expect, fresh, open, poll, state, touchDrag, waitFrames} from './harness.mjs';

// Each download with the page's whole state (`--dump-state` form) taken as the file was handed over.
function keepDownloads() {
  window.downloads = [];
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (!this.download) return click.call(this);
    const name = this.download, dump = Module.UTF8ToString(Module._pelmora_dump());
    fetch(this.href).then((r) => r.blob()).then(async (b) => window.downloads.push({name, type: b.type, text: await b.text(), dump}));
  };
}

// A drawn frame lays out the UI rectangles the game moved and writes their anchoredPosition
// back; a headless one leaves it as it was. The node's place itself is compared.
function withoutDrawnLayout(dump) {
  for (const node of dump.nodes)
    for (const component of node.components) if (component.type === 'UIRect') delete component.anchoredPosition;
  return dump;
}

// The first path at which two JSON values differ, or null. Numbers may differ in their last
// digits: the browser's C library and the desktop's round sinf and cosf apart for a few
// arguments (a spinning decoration's turn, say), so `near` counts those that differ at all and
// the largest difference, and only a difference past 1e-5 (relative above 1) fails.
function firstDifference(a, b, near, where = '') {
  if (typeof a === 'number' && typeof b === 'number') {
    const apart = Math.abs(a - b);
    if (apart > 0) near.count++;
    near.largest = Math.max(near.largest, apart / Math.max(1, Math.abs(a), Math.abs(b)));
    return apart <= 1e-5 * Math.max(1, Math.abs(a), Math.abs(b)) ? null : `${where}: ${a} against ${b}`;
  }
  if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b) || (a === null) !== (b === null)) return where || '/';
  if (a === null || typeof a !== 'object') return a === b ? null : `${where}: ${JSON.stringify(a)} against ${JSON.stringify(b)}`;
  const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
  if (Array.isArray(a) && a.length !== b.length) return `${where}: ${a.length} items against ${b.length}`;
  for (const key of keys) {
    if (!(key in a) || !(key in b)) return `${where}/${key} only on one side`;
    const found = firstDifference(a[key], b[key], near, `${where}/${key}`);
    if (found) return found;
  }
  return null;
}

// pelmora --replay FILE --dump-state: the replay's dump, or the reason it failed.
function replay(binDir, text, name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `pelmora-web-replay-${process.pid}-`));
  try {
    fs.writeFileSync(path.join(dir, name), text);
    try {
      execFileSync(path.join(binDir, 'pelmora'), ['--replay', path.join(dir, name), '--dump-state', path.join(dir, 'dump.json')],
        {stdio: 'pipe', timeout: 120000});
    } catch (error) {
      throw new Error(`pelmora --replay ${name}: ${error.stderr || error.message}`);
    }
    return JSON.parse(fs.readFileSync(path.join(dir, 'dump.json'), 'utf8'));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

function expectReplaysTo(binDir, download, figures) {
  expect(/^pelmora-session-\d{8}-\d{6}-frame-\d+\.jsonl$/.test(download.name), `downloaded as ${download.name}`);
  expect(download.type === 'application/x-ndjson', `downloaded as ${download.type}`);
  const header = JSON.parse(download.text.slice(0, download.text.indexOf('\n')));
  expect(header.recording === 1 && header.files && header.files['Pelmora.dat'], 'the header lacks the save the page started from');
  const frame = Number(/frame-(\d+)/.exec(download.name)[1]);
  const last = JSON.parse(download.text.trimEnd().split('\n').pop());
  expect(last.end === true && last.frame === frame, `the file ends with ${JSON.stringify(last)}, not frame ${frame}`);
  const played = withoutDrawnLayout(JSON.parse(download.dump));
  const replayed = withoutDrawnLayout(replay(binDir, download.text, download.name));
  const near = {count: 0, largest: 0};
  const difference = firstDifference(played, replayed, near);
  if (difference) {
    const kept = fs.mkdtempSync(path.join(os.tmpdir(), 'pelmora-web-recording-'));
    fs.writeFileSync(path.join(kept, download.name), download.text);
    fs.writeFileSync(path.join(kept, 'page-dump.json'), download.dump);
    throw new Error(`${download.name}: the replay differs from the page at ${difference} (${kept} keeps the recording and the page's dump)`);
  }
  figures.push(`replay of a recorded session at frame ${frame}: ${near.count} numbers of the dump differ in their last digits ` +
    `(largest ${near.largest.toExponential(1)} relative), all else alike`);
  return played;
}

export async function recordingChecks(browser, url, binDir, figures) {
  await check('?record: R and the REC control download the session, which the desktop replays to the page\'s state', async () => {
    const {context, page} = await fresh(browser, null, keepDownloads);
    try {
      // A saved game first, so the recording has to start from it.
      await open(page, url);
      expect(!(await page.evaluate(() => !document.getElementById('record').classList.contains('hidden'))),
        'the REC control shows without ?record');
      await addMoney(page);
      const saved = (await state(page)).money;
      await open(page, url + '?record');
      expect(await page.evaluate(() => !document.getElementById('record').classList.contains('hidden')), 'no REC control while recording');
      expect((await state(page)).money === saved, 'the recorded session did not start from the saved game');
      await touchDrag(page, [195, 460], [150, 415], 90);  // into the first field: punching, corn on the back
      await page.keyboard.press('KeyM');
      await touchDrag(page, [195, 460], [240, 460], 30);
      await page.keyboard.press('KeyR');
      const byKey = await poll(() => page.evaluate(() => window.downloads), (d) => d.length > 0, 10);
      expect(byKey.length === 1, `${byKey.length} downloads after R`);
      await touchDrag(page, [195, 460], [195, 520], 20);
      await page.tap('#record');
      const both = await poll(() => page.evaluate(() => window.downloads), (d) => d.length > 1, 10);
      expect(both.length === 2, `${both.length} downloads after the REC control`);
      const stored = await page.evaluate(() => FS.readdir('/data').filter((n) => !/^\.\.?$/.test(n)));
      expect(stored.every((n) => !n.startsWith('pelmora-session')), `the recording lies among the saves: ${stored}`);
      const first = expectReplaysTo(binDir, both[0], figures);
      expect(first.money >= saved + 1000, `money ${first.money} at the first download, ${saved} saved before and M pressed`);
      expect(first.carried > 0, 'the farmer carries no corn: the session punched none');
      const second = expectReplaysTo(binDir, both[1], figures);
      expect(JSON.stringify(second.player) !== JSON.stringify(first.player), 'the farmer did not move between the downloads');
    } finally {
      await context.close();
    }
  });
}
