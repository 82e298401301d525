// The web build in headless Chromium: the page reaches the game scene; what it shows has the
// ground, the farmer and the HUD; a touch drag walks the farmer; money added with M survives
// a reload (IndexedDB); the save it keeps is one pelmora-save reads; punching corn vibrates.
// Then the page as a phone web app (app.mjs), and a session recorded in the page that the
// desktop build replays (recording.mjs). Prints the download size, the time to the first
// frames and the frame rate under SwiftShader.
//   node pelmora.test.mjs BUILD_WEB_DIR BIN_DIR     (WEB_SCREENSHOT=FILE keeps the game scene's shot,
//   WEB_SHOTS=DIR the phone shapes' shots)
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import puppeteer from 'puppeteer-core';

import {analyse, check, expect, open, poll, probe, results, screenshot, serve, shotWithout, state, touchDrag,
  waitFrames} from './harness.mjs';
import {appChecks} from './app.mjs';
import {recordingChecks} from './recording.mjs';

const [webDir, binDir] = process.argv.slice(2).map((p) => path.resolve(p));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const viewport = {width: 360, height: 640, deviceScaleFactor: 1.5, hasTouch: true, isMobile: true};
const figures = [];

function downloadSize() {
  let raw = 0, gzip = 0;
  for (const file of ['pelmora.wasm', 'pelmora.js', 'pelmora.data']) {
    const bytes = fs.readFileSync(path.join(webDir, file));
    const packed = zlib.gzipSync(bytes, {level: 9}).length;
    figures.push(`${file}: ${(bytes.length / 1e6).toFixed(2)} MB raw, ${(packed / 1e6).toFixed(2)} MB gzip`);
    raw += bytes.length;
    gzip += packed;
  }
  figures.push(`download (wasm + js + data): ${(raw / 1e6).toFixed(2)} MB raw, ${(gzip / 1e6).toFixed(2)} MB gzip`);
  return gzip;
}

async function main() {
  const server = await serve(webDir);
  const url = server.url;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `pelmora-web-${process.pid}-`));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-default-apps', '--disable-sync', '--no-first-run',
    '--no-default-browser-check', '--metrics-recording-only', '--disable-features=Translate,MediaRouter',
    '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root cannot use the sandbox
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, userDataDir: profile, args});
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  // Every call the game makes to the phone's vibration motor, as the page saw it.
  await page.evaluateOnNewDocument(() => {
    window.pelmoraVibrations = [];
    Object.defineProperty(Navigator.prototype, 'vibrate', {
      configurable: true,
      value: (pattern) => { window.pelmoraVibrations.push(pattern); return true; },
    });
  });
  try {
    await checks(page, url);
    await page.close();
    await appChecks(browser, url, figures);
    await recordingChecks(browser, url, binDir, figures);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  if (results.some((r) => !r.ok)) console.log('page log:\n  ' + log.slice(-40).join('\n  '));
  console.log('\nFigures (headless Chromium, SwiftShader):\n  ' + figures.join('\n  '));
  const passed = results.filter((r) => r.ok).length;
  console.log(`\nweb: ${passed} passed, ${results.length - passed} failed`);
  process.exit(passed === results.length ? 0 : 1);
}

async function checks(page, url) {
  let money = 0;
  await check('the page loads and reaches the game scene at the phone\'s pixel ratio', async () => {
    await open(page, url);
    const s = await state(page);
    expect(s.scene === 1, `scene ${s.scene}, not the game scene`);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    expect(size[0] === 540 && size[1] === 960, `canvas drawing buffer ${size}, not 540x960 (360x640 at 1.5)`);
    const t = await page.evaluate(() => window.pelmora);
    figures.push(`page load to first frame: ${(t.firstFrame / 1000).toFixed(2)} s; to the game scene: ${(t.gameScene / 1000).toFixed(2)} s (the start-up scene shows for 2 s of game time)`);
    money = s.money;
  });

  await check('a screenshot shows the ground, the farmer near the centre and the HUD texts', async () => {
    const p = await probe(page);
    const shown = await screenshot(page);
    if (process.env.WEB_SCREENSHOT) fs.writeFileSync(process.env.WEB_SCREENSHOT, Buffer.from(shown.png, 'base64'));
    expect(p.ground, 'no ground in the scene');
    const like = await analyse(page, [shown], {kind: 'like', color: p.ground});
    expect(like.width === 540 && like.height === 960, `screenshot ${like.width}x${like.height}`);
    expect(like.count > like.total / 10, `ground colour on ${like.count} of ${like.total} pixels`);
    expect(p.player, 'no player');
    const [px, py] = p.player;
    expect(px > 540 * 0.3 && px < 540 * 0.7 && py > 960 * 0.25 && py < 960 * 0.75, `player at ${px}, ${py}`);
    const [farmer] = await analyse(page, [shown, await shotWithout(page, 'Player')], {kind: 'changed', boxes: [[px - 40, py - 40, px + 40, py + 40]]});
    expect(farmer > 200, `only ${farmer} pixels change without the farmer`);
    expect(p.texts.length > 0, 'no HUD texts');
    const texts = await analyse(page, [shown, await shotWithout(page, 'texts')], {kind: 'changed', boxes: p.texts});
    texts.forEach((n, i) => expect(n > 20, `HUD text ${i} at ${p.texts[i].map(Math.round)}: only ${n} pixels change without it`));
  });

  await check('a touch drag up the screen walks the farmer along world z, and the first touch starts the sound', async () => {
    expect(await page.evaluate(() => !Module.pelmoraAudio), 'sound started before any touch');
    const before = (await state(page)).player.position;
    await touchDrag(page, [180, 420], [180, 340], 60);
    const after = (await state(page)).player.position;
    expect(after[2] - before[2] > 3, `z from ${before[2].toFixed(2)} to ${after[2].toFixed(2)}`);
    const audio = await page.evaluate(() => Module.pelmoraAudio && Module.pelmoraAudio.context.state);
    expect(audio === 'running', `Web Audio is ${audio}`);
    // On this page (a secure context) the sound plays through the audio worklet, which keeps
    // asking for blocks of the mix.
    const played = async () => page.evaluate(() => ({kind: Module.pelmoraAudio.kind, blocks: Module.pelmoraAudio.blocks,
      heard: Module.pelmoraAudio.heard}));
    const first = await poll(played, (p) => p.kind === 'worklet' && p.blocks > 0);
    expect(first.kind === 'worklet', `sound through ${first.kind}`);
    await new Promise((r) => setTimeout(r, 500));
    const later = await played();
    expect(later.blocks - first.blocks > 10, `${later.blocks - first.blocks} blocks mixed in half a second`);
    expect(later.heard, 'every block mixed so far was silent');
    // Out of sight (another tab, the phone's home screen) the sound stops, and comes back.
    const audioState = () => page.evaluate(() => Module.pelmoraAudio.context.state);
    const seen = async (visibility) => {
      await page.evaluate((v) => {
        Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => v});
        document.dispatchEvent(new Event('visibilitychange'));
      }, visibility);
      return poll(audioState, (state) => state === (visibility === 'hidden' ? 'suspended' : 'running'));
    };
    const hidden = await seen('hidden');
    expect(hidden === 'suspended', `Web Audio is ${hidden} while the page is hidden`);
    const shown = await seen('visible');
    expect(shown === 'running', `Web Audio is ${shown} once the page is back`);
    // Stopped by the browser (a call, say), the sound comes back with the next touch.
    await page.evaluate(() => Module.pelmoraAudio.context.suspend());
    await touchDrag(page, [180, 420], [180, 420], 1);  // a tap: the farmer stays
    const resumed = await poll(audioState, (state) => state === 'running');
    expect(resumed === 'running', `Web Audio is ${resumed} after a touch`);
  });

  await check('frames per second of the game scene', async () => {
    const a = await state(page), t0 = Date.now();
    await new Promise((r) => setTimeout(r, 5000));
    const b = await state(page), seconds = (Date.now() - t0) / 1000;
    const fps = (b.frames - a.frames) / seconds;
    figures.push(`game scene: ${fps.toFixed(1)} fps on the animation frame, ${b.frameMs.toFixed(1)} ms of work per frame (${(1000 / b.frameMs).toFixed(0)} fps possible)`);
    expect(fps > 0, 'no frames');
    const latency = await page.evaluate(() => Module.pelmoraAudio.latencyMs());
    figures.push(`sound heard ${latency.toFixed(0)} ms after the frame that plays it (mixed ahead by the longest recent frame gap, and the device's output)`);
  });

  await check('money added with M survives a reload of the page (IndexedDB)', async () => {
    money = (await state(page)).money;
    const syncs = await page.evaluate(() => Module.pelmoraStore.done);
    await page.keyboard.press('KeyM');
    await waitFrames(page, 3);
    const added = (await state(page)).money;
    expect(added === money + 1000, `money ${added} after M, was ${money}`);
    await page.waitForFunction((n) => Module.pelmoraStore.done > n && Module.pelmoraSyncIdle(), {timeout: 15000, polling: 50}, syncs);
    await open(page, url);
    const reloaded = (await state(page)).money;
    expect(reloaded === added, `money ${reloaded} after the reload, ${added} before`);
  });

  await check('the save kept in IndexedDB is readable by pelmora-save check', async () => {
    const bytes = await page.evaluate(() => Array.from(FS.readFile('/data/Pelmora.dat')));
    const file = path.join(os.tmpdir(), `pelmora-web-save-${process.pid}.dat`);
    fs.writeFileSync(file, Buffer.from(bytes));
    try {
      execFileSync(path.join(binDir, 'pelmora-save'), ['check', file], {stdio: 'pipe'});
    } catch (error) {
      throw new Error(`pelmora-save check: ${error.stderr || error.message}`);
    } finally {
      fs.rmSync(file, {force: true});
    }
  });

  await check('punching corn vibrates the phone through navigator.vibrate', async () => {
    // Freshly reloaded, the farmer stands at the origin; the first field lies up and to the left.
    const before = await page.evaluate(() => window.pelmoraVibrations.length);
    await touchDrag(page, [180, 420], [133, 373], 120);
    await waitFrames(page, 60);
    const calls = await page.evaluate(() => window.pelmoraVibrations);
    expect(calls.length > before, `no vibration after walking into the corn (${calls.length} calls in all)`);
    const last = calls[calls.length - 1];
    expect(Array.isArray(last) && last.length > 0 && last.every((v) => Number.isInteger(v) && v >= 0),
      `pattern ${JSON.stringify(last)}`);
  });

  await check('a browser without WebGL2 gets a clear message and downloads nothing more', async () => {
    const bare = await page.browser().newPage();
    const fetched = [];
    bare.on('request', (r) => fetched.push(path.basename(new URL(r.url()).pathname)));
    await bare.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    await bare.goto(url, {waitUntil: 'load'});
    const text = await bare.$eval('#message', (e) => e.textContent);
    await bare.close();
    expect(/needs WebGL2/.test(text), `the page says "${text}"`);
    expect(!fetched.includes('pelmora.js') && !fetched.includes('pelmora.wasm'), `fetched ${fetched}`);
  });

  await check('what a phone downloads is under 4 MB gzip', async () => {
    const gzip = downloadSize();
    expect(gzip < 4e6, `${(gzip / 1e6).toFixed(2)} MB gzip`);
  });
}

main().catch((error) => {
  console.log(`FAIL - the browser run: ${error.stack || error}`);
  console.log('\nweb: 0 passed, 1 failed');
  process.exit(1);
});
