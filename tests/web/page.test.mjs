// The web page in Chromium headless: it loads clean and draws, a click or a tap drops a block in
// Drop 2048 and a reload restores that board, the canvas follows the window, labels render in
// Arabic and Japanese, a bad address or a damaged store is a message and a fresh start, and the
// autoplay line equals the desktop's for the same seed.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { PNG } from 'pngjs';
import { BUILD, PREFS_KEY, ROOT, SHOTS, errorsIn, launchBrowser, openPage, readSnapshot, seedStorage,
         snapshotOf, startServer, waitExit, waitFirstFrame } from './harness.mjs';

let server, browser;
before(async () => {
  mkdirSync(SHOTS, { recursive: true });
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

const GUIDE_DONE = snapshotOf({ KEY_GUIDE_DONE_Drop_2048: 1 });
const storedBoard = async (page) =>
  readSnapshot(await page.evaluate((k) => localStorage.getItem(k), PREFS_KEY))?.KEY_BOARD_Drop_2048 ?? null;

describe('loading', () => {
  test('the menu loads with no console error and draws its first frame', async () => {
    const { ctx, page, log } = await openPage(browser);
    await page.goto(server.url + 'index.html');
    const firstFrame = await waitFirstFrame(page);
    await page.waitForTimeout(500);
    assert.deepEqual(errorsIn(log), []);
    assert.ok(firstFrame > 0);
    console.log(`# first frame drawn ${(firstFrame / 1000).toFixed(2)} s after navigation (target < 2 s)`);
    await ctx.close();
  });

  test('the back key twice closes the game with a notice, and a click on it starts it again', async () => {
    const { ctx, page, log } = await openPage(browser);
    await page.goto(server.url + 'index.html?scene=GameIndex');
    await waitFirstFrame(page);
    await page.keyboard.press('Escape');
    await page.waitForTimeout(200);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.pebblix.exitCode === 0, null, { timeout: 3000 });
    const notice = page.locator('#status');
    assert.match(await notice.textContent(), /closed.*click/i);
    await Promise.all([page.waitForNavigation(), notice.click()]);
    await waitFirstFrame(page);
    assert.deepEqual(errorsIn(log), []);
    await ctx.close();
  });

  test('a bad address is a warning per parameter, and the page starts with the rest', async () => {
    const { ctx, page, log } = await openPage(browser);
    await page.goto(server.url + 'index.html?scene=NoSuchScene&seed=abc&bogus=1&language=xx&data-dir=/tmp&headless=maybe');
    await waitFirstFrame(page);
    assert.deepEqual(errorsIn(log), []);
    const warnings = log.filter((m) => m.type === 'warning').map((m) => m.text).join('\n');
    for (const name of ["'NoSuchScene'", "'abc'", "'bogus'", "'xx'", 'data-dir', "'maybe'"])
      assert.ok(warnings.includes(name), `no warning names ${name}:\n${warnings}`);
    await ctx.close();
  });
});

describe('Drop 2048', () => {
  // Mouse and touch are the same pointer: each drops the falling block into the column.
  for (const input of ['mouse', 'touch']) {
    test(`a ${input} press starts the sound and drops a block, and a reload restores that board exactly`, async () => {
      const ctx = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: input === 'touch' });
      await seedStorage(ctx, server.url, GUIDE_DONE);
      const { page, log } = await openPage(browser, { context: ctx });
      await page.goto(server.url + 'index.html?scene=Drop2048&seed=7');
      await waitFirstFrame(page);
      await page.waitForTimeout(300);
      const before = await storedBoard(page);
      // The second column, low on the board; the first press may only take away the
      // tap-to-play layer, so press until the block drops.
      const press = () => input === 'touch' ? page.touchscreen.tap(177, 750) : page.mouse.click(177, 750);
      const audio = () => page.evaluate(() => Module.pxAudio && Module.pxAudio.ctx ? Module.pxAudio.ctx.state : 'none');
      assert.equal(await audio(), 'none', 'sound started before the player touched the page');
      await press();
      await page.waitForFunction(() => Module.pxAudio.ctx && Module.pxAudio.ctx.state === 'running', null, { timeout: 3000 });
      await page.waitForTimeout(400);
      if (await storedBoard(page) === before) await press();
      await page.waitForFunction(([k, b]) => {
        const t = localStorage.getItem(k) || '';
        const m = t.match(/^s KEY_BOARD_Drop_2048 (.*)$/m);
        return m && m[1] !== b;
      }, [PREFS_KEY, before], { timeout: 5000 });
      // The snapshot as the tab closes: nothing can save after this handler.
      await page.evaluate((k) => addEventListener('pagehide', () => sessionStorage.setItem('atClose', localStorage.getItem(k))), PREFS_KEY);
      await page.screenshot({ path: path.join(SHOTS, `drop2048-${input}-before-reload.png`) });
      await page.reload();
      await waitFirstFrame(page);
      const atClose = readSnapshot(await page.evaluate(() => sessionStorage.getItem('atClose')));
      const saved = atClose.KEY_BOARD_Drop_2048;
      assert.notEqual(saved, before ?? '', 'the press changed no saved board');
      assert.ok(saved.split(',').length > (before ? before.split(',').length : 0) || saved !== before);
      const restored = log.map((m) => m.text.match(/Drop 2048: restored board "([^"]*)" score (\d+)/)).filter(Boolean);
      assert.equal(restored.length, 1, 'the reload restored no board');
      assert.equal(restored[0][1], saved.replace(/%2C/g, ','));
      assert.equal(Number(restored[0][2]), atClose.KEY_SCORE_Drop_2048);
      assert.equal(await page.evaluate(() => window.pebblix.storeLock), 'held', 'the reloaded tab does not keep the saves');
      await page.screenshot({ path: path.join(SHOTS, `drop2048-${input}-after-reload.png`) });
      assert.deepEqual(errorsIn(log), []);
      await ctx.close();
    });
  }
});

describe('the canvas', () => {
  // [viewport, device pixel ratio, where a letterbox bar must be black]
  const cases = [
    [{ width: 540, height: 960 }, 1, null],
    [{ width: 1200, height: 600 }, 1, { x: 20, y: 300 }],
    [{ width: 400, height: 900 }, 2, { x: 200, y: 10 }],
  ];
  for (const [viewport, dpr, bar] of cases) {
    test(`${viewport.width}x${viewport.height} at ${dpr}x: pixels follow the window, the game letterboxed`, async () => {
      const { ctx, page, log } = await openPage(browser, { viewport, deviceScaleFactor: dpr });
      await page.goto(server.url + 'index.html?scene=Drop2048');
      await waitFirstFrame(page);
      await page.waitForTimeout(200);
      const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
      assert.deepEqual(size, [viewport.width * dpr, viewport.height * dpr]);
      const shot = await page.screenshot();
      if (bar) {
        const img = PNG.sync.read(shot);
        const at = (x, y) => img.data.slice((y * dpr * img.width + x * dpr) * 4, (y * dpr * img.width + x * dpr) * 4 + 3);
        assert.deepEqual([...at(bar.x, bar.y)], [0, 0, 0], 'the bar is not black');
        assert.notDeepEqual([...at(viewport.width / 2, viewport.height / 2)], [0, 0, 0], 'the game is not drawn');
      }
      // The window grows: the canvas follows on the next frame.
      await page.setViewportSize({ width: viewport.width + 100, height: viewport.height + 50 });
      await page.waitForFunction(([w, h]) => document.getElementById('canvas').width === w &&
                                 document.getElementById('canvas').height === h,
                                 [(viewport.width + 100) * dpr, (viewport.height + 50) * dpr], { timeout: 3000 });
      assert.deepEqual(errorsIn(log), []);
      await ctx.close();
    });
  }
});

describe('the WebGL context', () => {
  test('lost and given back: the game goes on and draws again', async () => {
    const { ctx, page, log } = await openPage(browser);
    await page.goto(server.url + 'index.html?scene=GameIndex');
    await waitFirstFrame(page);
    await page.waitForTimeout(300);
    await page.evaluate(() => { window.lostExt = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context'); });
    await page.evaluate(() => window.lostExt.loseContext());
    await page.waitForFunction(() => document.getElementById('canvas').getContext('webgl').isContextLost());
    const framesWhileLost = await page.evaluate(() => window.pebblix.stepMs.length);
    await page.waitForTimeout(300);
    assert.ok(await page.evaluate(() => window.pebblix.stepMs.length) > framesWhileLost, 'the game stopped with the context');
    await page.evaluate(() => window.lostExt.restoreContext());
    await page.waitForFunction(() => !document.getElementById('canvas').getContext('webgl').isContextLost());
    await page.waitForTimeout(500);
    const img = PNG.sync.read(await page.screenshot({ path: path.join(SHOTS, 'context-restored.png') }));
    let lit = 0;
    for (let i = 0; i < img.data.length; i += 4) lit += img.data[i] + img.data[i + 1] + img.data[i + 2] > 90 ? 1 : 0;
    assert.ok(lit > img.data.length / 4 / 4, 'nothing is drawn after the context came back');
    assert.ok(log.some((m) => m.text.includes('drawing again')));
    assert.deepEqual(errorsIn(log), []);
    await ctx.close();
  });
});

describe('text', () => {
  // The menu in each of the eight languages: labels are drawn (the picture differs from the
  // English one) and no run failed to render or lacked a font (menu-<code>.png shows each;
  // Arabic right to left).
  let english;
  for (const language of ['en', 'es', 'pt', 'ja', 'ko', 'zh-hans', 'zh-hant', 'ar']) {
    test(`the menu's labels render in '${language}'`, async () => {
      const ctx = await browser.newContext({ viewport: { width: 540, height: 960 } });
      await seedStorage(ctx, server.url, GUIDE_DONE);
      const { page, log } = await openPage(browser, { context: ctx });
      await page.goto(server.url + `index.html?scene=GameIndex&language=${language}`);
      await waitFirstFrame(page);
      await page.waitForTimeout(1500);
      const shot = await page.screenshot({ path: path.join(SHOTS, `menu-${language}.png`) });
      assert.deepEqual(errorsIn(log), []);
      const textTrouble = log.filter((m) => /text run not rendered|no font has|font missing|font unreadable/.test(m.text));
      assert.deepEqual(textTrouble, []);
      if (language === 'en') english = PNG.sync.read(shot);
      else {
        const img = PNG.sync.read(shot);
        let differing = 0;
        for (let i = 0; i < img.data.length; i += 4)
          if (Math.abs(img.data[i] - english.data[i]) + Math.abs(img.data[i + 1] - english.data[i + 1]) > 60) ++differing;
        assert.ok(differing > 300, `the '${language}' menu looks like the English one (${differing} pixels differ)`);
      }
      await ctx.close();
    });
  }
});

describe('the prefs store', () => {
  test('an unreadable store is set aside with a message, never wiped, and the game starts fresh', async () => {
    const damaged = 'pebblix-prefs 1 2\ni KEY_COIN 900\ns KEY_BOARD_Drop_2048 %ZZ\n';
    const ctx = await browser.newContext({ viewport: { width: 540, height: 960 } });
    await seedStorage(ctx, server.url, damaged);
    const { page, log } = await openPage(browser, { context: ctx });
    await page.goto(server.url + 'index.html?scene=Drop2048');
    await waitFirstFrame(page);
    await page.waitForTimeout(500);
    const stored = await page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])));
    const aside = Object.keys(stored).filter((k) => k.startsWith(PREFS_KEY + '.unreadable.'));
    assert.equal(aside.length, 1);
    assert.equal(stored[aside[0]], damaged);
    assert.ok(log.some((m) => m.type === 'warning' && m.text.includes(aside[0])), 'no message names where it went');
    assert.ok(readSnapshot(stored[PREFS_KEY]), 'the fresh store is not a readable snapshot');
    assert.deepEqual(errorsIn(log), []);
    await ctx.close();
  });

  test('a second tab of the game plays without saving, and the first tab keeps saving', async () => {
    const ctx = await browser.newContext({ viewport: { width: 540, height: 960 } });
    await seedStorage(ctx, server.url, GUIDE_DONE);
    const first = await openPage(browser, { context: ctx });
    await first.page.goto(server.url + 'index.html?scene=Drop2048&seed=3');
    await waitFirstFrame(first.page);
    const second = await openPage(browser, { context: ctx });
    await second.page.goto(server.url + 'index.html?scene=Drop2048&seed=4');
    await waitFirstFrame(second.page);
    assert.equal(await first.page.evaluate(() => window.pebblix.storeLock), 'held');
    assert.equal(await second.page.evaluate(() => window.pebblix.storeLock), 'taken');
    assert.ok(second.log.some((m) => m.type === 'warning' && m.text.includes('another tab')));
    // The player of the second tab is told on screen; the first tab's is not.
    const notice = (m) => m.text.includes('system notice: Progress is not saved in this tab');
    assert.ok(second.log.some(notice), 'the second tab showed no notice');
    assert.ok(!first.log.some(notice), 'the first tab showed the notice');
    const stored = () => first.page.evaluate((k) => localStorage.getItem(k), PREFS_KEY);
    const before = await stored();
    for (let i = 0; i < 3; ++i) {
      await second.page.mouse.click(363, 750);
      await second.page.waitForTimeout(400);
    }
    assert.equal(await stored(), before, 'the second tab wrote the store');
    for (let i = 0; i < 2; ++i) {
      await first.page.mouse.click(85, 750);
      await first.page.waitForTimeout(400);
    }
    await first.page.waitForFunction(([k, b]) => localStorage.getItem(k) !== b, [PREFS_KEY, before], { timeout: 5000 });
    assert.deepEqual([...errorsIn(first.log), ...errorsIn(second.log)], []);
    await ctx.close();
  });

  test('a full storage keeps the game going and saves once there is room', async () => {
    const { ctx, page, log } = await openPage(browser);
    // Every write refused until the flag is lifted, as a full storage would.
    await page.addInitScript(() => {
      const set = Storage.prototype.setItem;
      Storage.prototype.setItem = function (k, v) {
        if (window.refuseStorage) throw new DOMException('full', 'QuotaExceededError');
        return set.call(this, k, v);
      };
      window.refuseStorage = true;
    });
    await page.goto(server.url + 'index.html?scene=Drop2048');
    await waitFirstFrame(page);
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate((k) => localStorage.getItem(k), PREFS_KEY), null);
    assert.ok(log.some((m) => m.type === 'warning' && /refused to save the preferences/.test(m.text)));
    await page.evaluate(() => { window.refuseStorage = false; });
    // A press takes away the tap-to-play layer, the next drops a block: a change to save.
    await page.mouse.click(270, 750);
    await page.waitForTimeout(400);
    await page.mouse.click(270, 750);
    await page.waitForFunction((k) => localStorage.getItem(k) !== null, PREFS_KEY, { timeout: 5000 });
    const values = readSnapshot(await page.evaluate((k) => localStorage.getItem(k), PREFS_KEY));
    assert.ok(values && Object.keys(values).length > 3, 'the first write after the refusals lacks the earlier values');
    assert.deepEqual(errorsIn(log), []);
    await ctx.close();
  });
});

describe('autoplay', () => {
  // The desktop game's --headless line for the same seed; the game scenes from its own list, so
  // a game added to the table is compared too.
  const desktop = path.join(ROOT, 'build', 'pebblix');
  const scenesOf = () => {
    try {
      execFileSync(desktop, ['--headless', '--scene', '?', '--data-dir', mkdtempSync(path.join(os.tmpdir(), 'px-'))],
                   { stdio: 'pipe' });
    } catch (e) {
      return String(e.stderr).split('\n').map((l) => l.trim()).filter((l) => /^[A-Z]\w+$/.test(l))
        .filter((s) => !['LoadingScene', 'GameIndex', 'Gallery'].includes(s));
    }
    return [];
  };
  const scenes = existsSync(desktop) ? scenesOf() : [];
  test('the desktop game is built (build/pebblix)', () => {
    assert.ok(existsSync(desktop), 'build/pebblix is missing: scripts/web test builds it');
    for (const s of ['Drop2048', 'Shoot2048']) assert.ok(scenes.includes(s), `${s} is not among ${scenes}`);
  });
  for (const scene of scenes) {
    for (const seed of [1, 42]) {
      test(`${scene} seed ${seed}: the browser's summary line equals the desktop's`, async () => {
        const seconds = 300;
        const expected = execFileSync(desktop, ['--headless', '--scene', scene, '--seed', String(seed), '--autoplay',
                                                String(seconds), '--data-dir', mkdtempSync(path.join(os.tmpdir(), 'px-'))],
                                      { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
        const { ctx, page, log } = await openPage(browser);
        await page.goto(server.url + `index.html?scene=${scene}&seed=${seed}&autoplay=${seconds}&headless=1`);
        assert.equal(await waitExit(page), 0);
        const lines = log.filter((m) => m.type === 'log' && m.text.startsWith('scene=')).map((m) => m.text);
        assert.deepEqual(lines, [expected]);
        assert.deepEqual(errorsIn(log), []);
        await ctx.close();
      });
    }
  }
});

describe('the local server', () => {
  // A folder of its own with a link that points out of it; requests go out as written (no URL
  // normalising), as a hostile client would send them.
  test('serves its folder on 127.0.0.1 and nothing outside it', async () => {
    const { mkdtempSync: mk, writeFileSync, symlinkSync } = await import('node:fs');
    const { spawn } = await import('node:child_process');
    const http = await import('node:http');
    const root = mk(path.join(os.tmpdir(), 'px-serve-'));
    writeFileSync(path.join(root, 'index.html'), '<!doctype html>ok');
    writeFileSync(path.join(root, 'game.wasm'), 'wasm');
    symlinkSync(path.join(ROOT, 'CMakeLists.txt'), path.join(root, 'outside.txt'));
    const child = spawn('python3', [path.join(ROOT, 'scripts', 'web_serve.py'), '--port', '0', '--root', root],
                        { env: { ...process.env, PEBBLIX_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'ignore'] });
    try {
      const address = await new Promise((resolve) => {
        let out = '';
        child.stdout.on('data', (c) => { out += c; const m = out.match(/serving http:\/\/(127\.0\.0\.1):(\d+)\//); if (m) resolve(m); });
      });
      const request = (method, rawPath) => new Promise((resolve, reject) => {
        const req = http.request({ host: address[1], port: Number(address[2]), method, path: rawPath }, (res) => {
          let body = '';
          res.on('data', (c) => { body += c; });
          res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'], body }));
        });
        req.on('error', reject);
        req.end();
      });
      assert.equal((await request('GET', '/index.html')).status, 200);
      assert.equal((await request('GET', '/game.wasm')).type, 'application/wasm');
      const refused = [['GET', '/../CMakeLists.txt'], ['GET', '/%2e%2e/%2e%2e/etc/passwd'], ['GET', '/..%2fCMakeLists.txt'],
                       ['GET', '/outside.txt'], ['GET', '//etc/passwd'], ['POST', '/index.html'], ['PUT', '/index.html']];
      for (const [method, p] of refused) {
        const r = await request(method, p);
        assert.ok(r.status >= 400, `${method} ${p} answered ${r.status}`);
        assert.ok(!r.body.includes('cmake_minimum_required') && !r.body.includes('root:'), `${method} ${p} leaked a file`);
      }
    } finally {
      child.kill();
    }
  });
});
