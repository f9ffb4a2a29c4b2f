// Frame time of bot play of Drop 2048 in Chromium headless (software WebGL), read from the page's
// own timing, beside the desktop figure of the same scene on this machine (the GLES2 renderer
// under SDL's offscreen driver, software GL). Prints figures only; nothing here passes or fails.
//   node tests/web/bench.mjs [seconds of play]   (scripts/web bench)
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { ROOT, launchBrowser, openPage, startServer, waitExit, waitFirstFrame } from './harness.mjs';

const seconds = Number(process.argv[2] || 30);
const pct = (values, p) => {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.min(v.length - 1, Math.round(p * (v.length - 1)))];
};

const server = await startServer();
const browser = await launchBrowser();
try {
  const { page } = await openPage(browser, { viewport: { width: 1080, height: 1920 } });
  await page.goto(server.url + `index.html?scene=Drop2048&seed=1&autoplay=${seconds}`);
  const first = await waitFirstFrame(page);
  await waitExit(page, (seconds + 60) * 1000);
  const { stepMs, intervalMs } = await page.evaluate(() => window.pebblix);
  // The first second is start-up (decoding, the first text runs): measured apart.
  const steady = stepMs.slice(60);
  console.log(`browser  Drop2048 1080x1920, ${stepMs.length} frames of bot play (Chromium headless, software WebGL)`);
  console.log(`  first frame ${first.toFixed(0)} ms after navigation`);
  console.log(`  frame work (input, update, draw list, GL calls)  p50 ${pct(steady, 0.5).toFixed(2)} ms  ` +
              `p99 ${pct(steady, 0.99).toFixed(2)} ms  max ${Math.max(...steady).toFixed(2)} ms`);
  console.log(`  display interval (requestAnimationFrame)          p50 ${pct(intervalMs.slice(60), 0.5).toFixed(2)} ms  ` +
              `p99 ${pct(intervalMs.slice(60), 0.99).toFixed(2)} ms`);
} finally {
  await browser.close();
  server.stop();
}

const desktop = path.join(ROOT, 'build', 'bench', 'platform', 'sdl', 'gallery_render_bench');
if (existsSync(desktop)) {
  console.log('desktop  the same scene and bot on the SDL2 front end (offscreen driver, software GL):');
  const out = execFileSync(desktop, ['600', 'Drop2048'], {
    encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
  console.log(out.trimEnd().split('\n').map((l) => '  ' + l.trim()).join('\n'));
} else {
  console.log(`desktop  ${desktop} is not built (cmake --build --preset release --target gallery_render_bench)`);
}
