// The page as a phone web app: one tab owns the save, saves that survive a reload the moment
// a write starts and a store that does not answer at first, a mouse released outside the game,
// the drawing buffer's size, sound with long frames, offline play and installability, a host
// page's rewarded videos, and the phone shapes (screenshots when WEB_SHOTS names a folder).
// Each check runs in a browser context of its own: its own IndexedDB, locks and caches.
import fs from 'node:fs';
import path from 'node:path';

import {addMoney, check, expect, fresh, newContext, newTab, open, phone, poll, sleep, state, touchDrag, waitFrames} from './harness.mjs';

const loud = (l) => ['warn', 'warning', 'error'].includes(l.type);
const money = async (page) => (await state(page)).money;

const shown = (page, id) => page.evaluate((i) => !document.getElementById(i).classList.contains('hidden'), id);

// The store's write counter as IndexedDB holds it.
const storedWrites = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const request = indexedDB.open('/data', 21);
  request.onerror = () => reject(request.error);
  request.onsuccess = () => {
    const get = request.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('pelmora:writes');
    get.onsuccess = () => { resolve(get.result ? get.result.writes : 0); request.result.close(); };
  };
}));

async function checkTabs(browser, url) {
  await check('two tabs: the second plays only after the first saved and let go; the newer save survives both closing', async () => {
    const {context, page: a} = await fresh(browser);
    try {
      await open(a, url);
      await addMoney(a);
      const first = await money(a);
      const b = await newTab(context);
      await b.goto(url, {waitUntil: 'load'});
      await b.waitForSelector('#elsewhere:not(.hidden)', {timeout: 10000});
      expect(!(await b.evaluate(() => !!window.Module && !!Module.calledRun)), 'the second tab started the game while the first owns it');
      await b.click('#play-here');
      await b.waitForFunction(() => window.pelmora.gameScene >= 0, {timeout: 60000, polling: 50});
      await waitFrames(b, 5);
      expect(await money(b) === first, `the second tab loaded ${await money(b)}, the first had ${first}`);
      expect(await shown(a, 'elsewhere'), 'the first tab does not say the game is open elsewhere');
      for (let i = 0; i < 3; i++) await addMoney(b);
      const newer = await money(b);
      // Back to the older tab: nothing it does may write.
      await a.bringToFront();
      const writes = await storedWrites(b);
      await sleep(4000);  // longer than the game's autosave
      expect(await storedWrites(b) === writes, 'the older tab wrote while another owned the game');
      await b.close();
      await a.close();
      const c = await newTab(context);
      await open(c, url);
      expect(await money(c) === newer, `a third tab loads ${await money(c)}, the newer save had ${newer}`);
    } finally {
      await context.close();
    }
  });

  await check('without Web Locks the write counter keeps an older tab from writing over a newer save', async () => {
    const noLocks = () => { Object.defineProperty(Navigator.prototype, 'locks', {get: () => undefined, configurable: true}); };
    const context = await newContext(browser);
    try {
      const a = await newTab(context, phone, noLocks);
      await open(a, url);
      const b = await newTab(context, phone, noLocks);
      await open(b, url);
      await addMoney(b);
      const newer = await money(b);
      await a.bringToFront();
      await a.keyboard.press('KeyM');  // the older tab saves: refused
      await a.waitForSelector('#elsewhere:not(.hidden)', {timeout: 10000});
      await b.close();
      await a.close();  // the older tab's last save on closing is refused too
      const c = await newTab(context, phone, noLocks);
      await open(c, url);
      expect(await money(c) === newer, `a third tab loads ${await money(c)}, the newer save had ${newer}`);
    } finally {
      await context.close();
    }
  });
}

async function checkReloads(browser, url) {
  await check('a reload the moment a save starts, 10 times: nothing is lost', async () => {
    const {context, page} = await fresh(browser);
    try {
      await open(page, url);
      for (let i = 0; i < 10; i++) {
        const expected = (await money(page)) + 1000;
        // The write that carries the new money: the page reloads as soon as it is issued.
        await page.evaluate((m) => {
          Module.pelmoraStore.onIssue = () => {
            if (JSON.parse(Module.UTF8ToString(Module._pelmora_state())).money < m) return;
            Module.pelmoraStore.onIssue = null;
            location.reload();
          };
        }, expected);
        await page.keyboard.press('KeyM');
        await page.waitForNavigation({waitUntil: 'load'});
        await page.waitForFunction(() => window.pelmora.gameScene >= 0, {timeout: 60000, polling: 50});
        await waitFrames(page, 2);
        const now = await money(page);
        expect(now === expected, `reload ${i + 1}: money ${now}, ${expected} was being saved`);
      }
    } finally {
      await context.close();
    }
  });

  await check('a store that does not answer at first: tried again; never answering, no fresh game is written over the saves', async () => {
    const {context, page} = await fresh(browser);
    try {
      await open(page, url);
      await addMoney(page);
      await addMoney(page);
      const stored = await money(page);
      await page.close();
      const failing = (times) => {
        const open = IDBFactory.prototype.open;
        let left = times;
        IDBFactory.prototype.open = function (...args) {
          if (left-- > 0) throw new DOMException('the store is busy', 'UnknownError');
          return open.apply(this, args);
        };
      };
      const retried = await newTab(context, phone, `(${failing})(2)`);
      await open(retried, url);
      expect(await money(retried) === stored, `after two refusals the game has ${await money(retried)}, the store ${stored}`);
      await retried.close();
      const refused = await newTab(context, phone, `(${failing})(1e9)`);
      await open(refused, url);
      expect(await money(refused) === 1, `a start without the store plays a fresh game, not ${await money(refused)}`);
      expect(refused.log.some((l) => (l.type === 'warn' || l.type === 'warning') && /saves are off/.test(l.text)), 'no warning says saves are off');
      await refused.keyboard.press('KeyM');
      await waitFrames(refused, 10);
      await refused.close();
      const back = await newTab(context);
      await open(back, url);
      expect(await money(back) === stored, `the store then holds ${await money(back)}, it had ${stored}`);
    } finally {
      await context.close();
    }
  });
}

// Files the page hands the browser to download: [name, type] of each.
function watchDownloads() {
  window.downloads = [];
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (!this.download) return click.call(this);
    fetch(this.href).then((r) => r.blob()).then((b) => window.downloads.push([this.download, b.type]));
  };
}

async function checkPointer(browser, url) {
  await check('a mouse press on the game released outside its column stops the farmer; P downloads a screenshot', async () => {
    const {context, page} = await fresh(browser, {width: 1280, height: 800}, watchDownloads);
    try {
      await open(page, url);
      const box = await page.evaluate(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
      const [x, y] = [box[0] + box[2] / 2, box[1] + box[3] / 2];
      await page.mouse.move(x, y);
      await page.mouse.down();
      await waitFrames(page, 2);
      await page.mouse.move(x - 40, y, {steps: 4});
      await waitFrames(page, 5);
      await page.mouse.move(box[0] - 100, y, {steps: 4});  // beside the column
      await page.mouse.up();
      await waitFrames(page, 3);
      const stopped = (await state(page)).player.position;
      await waitFrames(page, 60);
      const later = (await state(page)).player.position;
      const moved = Math.hypot(later[0] - stopped[0], later[2] - stopped[2]);
      expect(moved < 0.05, `the farmer walked on ${moved.toFixed(2)} after the release`);
      // P: the screenshot is downloaded, not kept in the saves' store.
      await page.keyboard.press('KeyP');
      const downloads = await poll(() => page.evaluate(() => window.downloads), (d) => d.length > 0, 5);
      expect(downloads.length === 1 && /\.png$/.test(downloads[0][0]) && downloads[0][1] === 'image/png', `downloads ${JSON.stringify(downloads)}`);
      const stored = await page.evaluate(() => FS.readdir('/data').filter((n) => /\.png$/.test(n)));
      expect(stored.length === 0, `kept in the store: ${stored}`);
    } finally {
      await context.close();
    }
  });
}

async function checkPixels(browser, url, figures) {
  await check('at 390x844 and pixel ratio 3 the drawing buffer is at most 780x1688, and what it draws', async () => {
    const {context, page} = await fresh(browser);
    try {
      await open(page, url);
      const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      expect(size[0] <= 780 && size[1] <= 1688, `drawing buffer ${size}`);
      const a = await state(page), t0 = Date.now();
      await sleep(4000);
      const b = await state(page);
      figures.push(`390x844 at ratio 3 (buffer ${size.join('x')}): ${((b.frames - a.frames) / ((Date.now() - t0) / 1000)).toFixed(1)} fps`);
    } finally {
      await context.close();
    }
  });
}

// Every animation frame of the page comes about 80 ms after the one before (a slow phone, a
// busy page): the page's thread is kept busy until then.
function slowFrames() {
  const request = window.requestAnimationFrame.bind(window);
  let last = 0;
  window.requestAnimationFrame = (callback) => request((t) => {
    const until = last + 80;
    while (performance.now() < until) { /* busy */ }
    last = performance.now();
    callback(t);
  });
}

async function checkSound(browser, url, figures) {
  await check('with frames of about 80 ms the sound queue never runs dry over 20 s', async () => {
    // A small drawing buffer: the frames' length is the busy page's, not SwiftShader's drawing.
    const {context, page} = await fresh(browser, {width: 360, height: 640, deviceScaleFactor: 1, hasTouch: true, isMobile: true}, slowFrames);
    try {
      await open(page, url);
      await touchDrag(page, [180, 420], [180, 420], 1);
      const audio = () => page.evaluate(() => ({frames: JSON.parse(Module.UTF8ToString(Module._pelmora_state())).frames, kind: Module.pelmoraAudio.kind, dry: Module.pelmoraAudio.dry,
        played: Module.pelmoraAudio.played, rate: Module.pelmoraAudio.context.sampleRate, ahead: Module.pelmoraAudio.aheadMs, longest: Module.pelmoraAudio.longestMs}));
      const first = await poll(audio, (a) => a.kind === 'worklet' && a.played > 0, 10);
      expect(first.kind === 'worklet', `sound through ${first.kind}`);
      await sleep(2000);  // the queue deepens to the frames it meets
      const start = await audio();
      await sleep(20000);
      const end = await audio();
      const frames = (await state(page)).frames - start.frames;
      figures.push(`sound with ${(20000 / frames).toFixed(0)} ms frames (longest of the last 2 s ${end.longest.toFixed(0)} ms): mixed ${end.ahead.toFixed(0)} ms ahead, dry ${end.dry - start.dry} times in 20 s`);
      expect((end.played - start.played) / end.rate > 15, `only ${((end.played - start.played) / end.rate).toFixed(1)} s played in 20 s`);
      expect(end.dry === start.dry, `the queue ran dry ${end.dry - start.dry} times`);
    } finally {
      await context.close();
    }
  });
}

async function checkOffline(browser, url) {
  await check('installable (no installability errors), and after one visit an offline reload reaches the game scene', async () => {
    const context = browser.defaultBrowserContext();  // the others are incognito, where nothing installs
    const page = await newTab(context);
    try {
      await open(page, url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const cached = await poll(() => page.evaluate(async () => {
        const names = await caches.keys();
        return names.length ? (await (await caches.open(names[0])).keys()).length : 0;
      }), (n) => n >= 9, 10);
      expect(cached >= 9, `${cached} files in the offline copy`);
      const cdp = await page.target().createCDPSession();
      const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
      expect(installabilityErrors.length === 0, `installability errors: ${JSON.stringify(installabilityErrors)}`);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
      await open(page, url);
      expect((await state(page)).scene === 1, 'offline, the game scene is not reached');
    } finally {
      await page.close();
    }
  });
}

// A host page's video service: each show ends the way window.nextVideo says, a moment later.
function hostVideos() {
  window.shownVideos = [];
  window.nextVideo = 'finished';
  window.pelmoraRewardedVideos = {
    isReady: () => true,
    show: (placement, done) => {
      window.shownVideos.push(placement);
      const result = window.nextVideo;
      setTimeout(() => done(result), 300);
    },
  };
}

async function checkVideos(browser, url) {
  await check('a host page\'s rewarded videos: ready, then shows that end finished, skipped and failed', async () => {
    const {context, page} = await fresh(browser, phone, hostVideos);
    try {
      await open(page, url);
      const rewards = () => page.evaluate(() => FS.readdir('/data').filter((n) => n[0] !== '.').map((n) => {
        const text = new TextDecoder().decode(FS.readFile('/data/' + n));
        return text.split('All_Rewards').length - 1;
      }).reduce((a, b) => a + b, 0));
      const ready = await poll(() => page.log.some((l) => /AdReady : Rewarded_Android/.test(l.text)), (r) => r, 10);
      expect(ready, 'the game never heard that a video is ready');
      const cases = [['finished', true, false], ['skipped', false, false], ['failed', false, true]];
      for (const [result, rewarded, warned] of cases) {
        const before = await rewards(), shows = await page.evaluate(() => window.shownVideos.length);
        const warnings = page.log.filter(loud).length;
        await page.evaluate((r) => { window.nextVideo = r; Module.ccall('pelmora_ad_show', null, ['string'], ['Rewarded_Android']); }, result);
        expect(await page.evaluate(() => window.shownVideos.length) === shows + 1, `${result}: the page was not asked to show a video`);
        await sleep(600);
        await waitFrames(page, 3);
        const got = await rewards() - before;
        expect(rewarded ? got > 0 : got === 0, `${result}: ${got} reward events`);
        const heard = page.log.filter(loud);
        const warnedNow = heard.slice(warnings).some((l) => /did not finish/.test(l.text));
        expect(warned ? warnedNow : heard.length === warnings, `${result}: warnings ${JSON.stringify(heard.slice(-2))}`);
      }
    } finally {
      await context.close();
    }
  });
}

// The phone, the small phone, a phone held sideways and a tablet, kept as PNGs in WEB_SHOTS.
async function checkShapes(browser, url) {
  const shapes = [
    ['phone-390x844', phone, false],
    ['small-phone-360x640', {width: 360, height: 640, deviceScaleFactor: 2, hasTouch: true, isMobile: true}, false],
    ['landscape-844x390', {width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true}, true],
    ['tablet-1024x768', {width: 1024, height: 768, deviceScaleFactor: 2, hasTouch: true, isMobile: false}, false],
  ];
  await check('phone shapes: a rotate hint only on a phone held sideways; a quiet console', async () => {
    for (const [name, viewport, hint] of shapes) {
      const {context, page} = await fresh(browser, viewport);
      try {
        await open(page, url);
        await waitFrames(page, 10);
        const rotate = await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display !== 'none');
        expect(rotate === hint, `${name}: rotate hint ${rotate ? 'shown' : 'hidden'}`);
        if (process.env.WEB_SHOTS) {
          fs.mkdirSync(process.env.WEB_SHOTS, {recursive: true});
          await page.screenshot({path: path.join(process.env.WEB_SHOTS, `${name}.png`)});
        }
        const noisy = page.log.filter(loud);
        expect(noisy.length === 0, `${name}: console ${JSON.stringify(noisy.slice(0, 3))}`);
      } finally {
        await context.close();
      }
    }
  });
}

// The loading bar as the page shows it, every 20 ms, and the moment of the first frame.
function watchBar() {
  window.barSeen = [];
  const look = () => {
    const fill = document.getElementById('fill');
    if (fill) window.barSeen.push([performance.now(), parseFloat(fill.style.width) || 0]);
    if (!window.pelmora || window.pelmora.firstFrame < 0) setTimeout(look, 20);
  };
  look();
}

async function checkSlowLink(browser, url, figures) {
  await check('over a 9 Mbit/s, 170 ms link: one loading bar that only grows, full before the first frame', async () => {
    const {context, page} = await fresh(browser, phone, watchBar);
    try {
      await page.emulateNetworkConditions({download: 9e6 / 8, upload: 1e6 / 8, latency: 170});
      await open(page, url);
      const {first, seen} = await page.evaluate(() => ({first: window.pelmora.firstFrame, seen: window.barSeen}));
      figures.push(`first frame over 9 Mbit/s, 170 ms (gzip): ${(first / 1000).toFixed(2)} s`);
      const grows = seen.every((s, i) => i === 0 || s[1] >= seen[i - 1][1]);
      expect(grows, `the bar went back: ${JSON.stringify(seen.map((s) => s[1]))}`);
      const halfway = seen.filter((s) => s[1] > 10 && s[1] < 90).length;
      expect(halfway > 3, `the bar jumped: ${JSON.stringify(seen.map((s) => Math.round(s[1])))}`);
      const beforeFirst = seen.filter((s) => s[0] <= first);
      expect(beforeFirst.length && beforeFirst[beforeFirst.length - 1][1] > 95, `the bar stood at ${beforeFirst.length ? beforeFirst[beforeFirst.length - 1][1] : 0}% at the first frame`);
    } finally {
      await context.close();
    }
  });
}

export async function appChecks(browser, url, figures) {
  await checkSlowLink(browser, url, figures);
  await checkPixels(browser, url, figures);
  await checkPointer(browser, url);
  await checkTabs(browser, url);
  await checkReloads(browser, url);
  await checkOffline(browser, url);
  await checkVideos(browser, url);
  await checkSound(browser, url, figures);
  await checkShapes(browser, url);
}
