// What the browser checks share: a server for the build, named checks with their results,
// the game's state and probes, waits on frames, screenshots and their pixels, touch drags.
import {spawn} from 'node:child_process';
import path from 'node:path';

export const results = [];
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The build as `make serve` serves it (scripts/serve-web, compressed, the site's files only),
// on a free port of this machine: resolves to {url, close}.
export function serve(dir) {
  const script = path.join(path.dirname(new URL(import.meta.url).pathname), '..', '..', 'scripts', 'serve-web');
  const server = spawn(script, [dir, '0'], {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    let text = '';
    server.on('exit', (code) => reject(new Error(`serve-web ended (${code})`)));
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /http:\/\/[\d.]+:\d+\//.exec(text);
      if (m) resolve({url: m[0], close: () => server.kill()});
    });
  });
}

// WEB_ONLY=REGEX runs only the checks it matches (the first, which opens the page, always runs).
export async function check(name, body) {
  if (process.env.WEB_ONLY && results.length > 0 && !new RegExp(process.env.WEB_ONLY).test(name)) return;
  const started = Date.now();
  try {
    await body();
    results.push({name, ok: true});
    console.log(`ok - ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    results.push({name, ok: false});
    console.log(`FAIL - ${name}: ${error.message}`);
  }
}

export function expect(condition, what) {
  if (!condition) throw new Error(what);
}

export const state = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._pelmora_state())));
export const probe = (page) => page.evaluate(() => {
  const text = Module.ccall('pelmora_probe', 'number', ['string', 'string'], ['ground', 'Player']);
  return JSON.parse(Module.UTF8ToString(text));
});
export const hide = (page, what, hidden) => page.evaluate((w, h) => Module.ccall('pelmora_hide', null, ['string', 'number'], [w, h]), what, hidden ? 1 : 0);

export async function waitFrames(page, count) {
  const start = (await state(page)).frames;
  await page.waitForFunction((n) => JSON.parse(Module.UTF8ToString(Module._pelmora_state())).frames >= n,
    {timeout: 30000, polling: 50}, start + count);
}

// Reads `read()` every 50 ms, up to `seconds`, until `done` holds for what it gives; returns the last.
export async function poll(read, done, seconds = 2) {
  let value = await read();
  for (let i = 0; i < seconds * 20 && !done(value); i++) {
    await new Promise((r) => setTimeout(r, 50));
    value = await read();
  }
  return value;
}

export async function open(page, url) {
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => window.pelmora && window.pelmora.gameScene >= 0, {timeout: 60000, polling: 50});
  await waitFrames(page, 5);
}

// RGBA of a page screenshot, decoded by the browser itself.
export async function screenshot(page) {
  const png = await page.screenshot({encoding: 'base64'});
  return {png};
}

// Pixel checks run in the page on the PNGs: colours like a surface colour (same hue and
// saturation, 45% to 150% of its brightness) and pixels that differ between two shots.
export async function analyse(page, shots, question) {
  return page.evaluate(async (shots, question) => {
    async function pixels(png) {
      const image = new Image();
      image.src = 'data:image/png;base64,' + png;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return {w: image.width, h: image.height, data: context.getImageData(0, 0, image.width, image.height).data};
    }
    const images = [];
    for (const png of shots) images.push(await pixels(png));
    const a = images[0];
    if (question.kind === 'like') {
      const c = question.color, cs = c[0] + c[1] + c[2];
      let n = 0;
      for (let i = 0; i < a.data.length; i += 4) {
        const p = [a.data[i] / 255, a.data[i + 1] / 255, a.data[i + 2] / 255], ps = p[0] + p[1] + p[2];
        if (ps <= 0 || ps < cs * 0.45 || ps > cs * 1.5) continue;
        if ([0, 1, 2].every((k) => Math.abs(p[k] / ps - c[k] / cs) < 0.03)) n++;
      }
      return {count: n, total: a.w * a.h, width: a.w, height: a.h};
    }
    // 'changed': per box [minX, minY, maxX, maxY] in pixels from the bottom left
    const b = images[1];
    return question.boxes.map(([x0, y0, x1, y1]) => {
      let n = 0;
      for (let y = Math.max(0, Math.floor(y0)); y < Math.min(a.h, Math.ceil(y1)); y++) {
        const row = a.h - 1 - y;
        for (let x = Math.max(0, Math.floor(x0)); x < Math.min(a.w, Math.ceil(x1)); x++) {
          const i = (row * a.w + x) * 4;
          const d = Math.hypot(a.data[i] - b.data[i], a.data[i + 1] - b.data[i + 1], a.data[i + 2] - b.data[i + 2]) / 255;
          if (d > 0.15) n++;
        }
      }
      return n;
    });
  }, shots.map((s) => s.png), question);
}

export async function shotWithout(page, what) {
  await hide(page, what, true);
  await waitFrames(page, 3);
  const shot = await screenshot(page);
  await hide(page, what, false);
  await waitFrames(page, 3);
  return shot;
}

export async function touchDrag(page, from, to, holdFrames) {
  const cdp = await page.target().createCDPSession();
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: p ? [{x: p[0], y: p[1], id: 1}] : []});
  await touch('touchStart', from);
  await waitFrames(page, 2);
  for (let i = 1; i <= 5; i++) {
    await touch('touchMove', [from[0] + (to[0] - from[0]) * i / 5, from[1] + (to[1] - from[1]) * i / 5]);
    await waitFrames(page, 1);
  }
  await waitFrames(page, holdFrames);
  await touch('touchEnd', null);
  await waitFrames(page, 3);
}

export const phone = {width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true};

// A browser context of its own (its own IndexedDB, locks and caches) with one tab.
export async function fresh(browser, viewport, setup) {
  const context = await newContext(browser);
  const page = await newTab(context, viewport, setup);
  return {context, page};
}

// Chromium sometimes drops the first try right after another context closed.
export async function newContext(browser) {
  try {
    return await browser.createBrowserContext();
  } catch (error) {
    await sleep(500);
    return browser.createBrowserContext();
  }
}

export async function newTab(context, viewport, setup) {
  const page = await context.newPage();
  await page.setViewport(viewport || phone);
  page.log = [];
  page.on('console', (m) => page.log.push({type: m.type(), text: m.text()}));
  page.on('pageerror', (e) => page.log.push({type: 'error', text: 'page error: ' + e.message}));
  if (setup) await page.evaluateOnNewDocument(setup);
  return page;
}

// Presses M (1000 money) and waits until that save is in IndexedDB.
export async function addMoney(page) {
  const before = await page.evaluate(() => Module.pelmoraStore.done);
  await page.keyboard.press('KeyM');
  await page.waitForFunction((n) => Module.pelmoraStore.done > n && Module.pelmoraSyncIdle(), {timeout: 15000, polling: 50}, before);
}

