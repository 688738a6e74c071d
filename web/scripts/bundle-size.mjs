#!/usr/bin/env node
// Gzip size of the JavaScript the sign-in route loads first and of the
// workspace's first load, computed from the build manifest.
// Usage: node scripts/bundle-size.mjs [--json] [--check] [dist-dir]
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

const KB = 1024;
export const BUDGETS = { signin: 200 * KB, workspace: 500 * KB };
export const ROUTE_SCREENS = {
  signin: 'src/components/auth/Signin.tsx',
  workspace: 'src/components/Dashboard/Dashboard.tsx',
};

/** Every JS file a manifest entry loads before it runs: itself and its static imports, recursively. */
export function staticClosure(manifest, key, seen = new Set()) {
  const chunk = manifest[key];
  if (!chunk || seen.has(key)) return seen;
  seen.add(key);
  for (const dep of chunk.imports ?? []) staticClosure(manifest, dep, seen);
  return seen;
}

export function firstLoadFiles(manifest, screen) {
  const entry = Object.keys(manifest).find((key) => manifest[key].isEntry);
  if (!entry) throw new Error('The manifest has no entry chunk');
  if (!manifest[screen]) throw new Error(`The manifest has no chunk for ${screen}`);
  const keys = staticClosure(manifest, entry);
  staticClosure(manifest, screen, keys);
  return [...new Set([...keys].map((key) => manifest[key].file).filter((file) => file.endsWith('.js')))].sort();
}

export function measure(dist) {
  const manifest = JSON.parse(readFileSync(join(dist, '.vite', 'manifest.json'), 'utf8'));
  const result = {};
  for (const [route, screen] of Object.entries(ROUTE_SCREENS)) {
    const files = firstLoadFiles(manifest, screen).map((file) => {
      const bytes = readFileSync(join(dist, file));
      return { file, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
    });
    result[route] = {
      files,
      raw: files.reduce((sum, f) => sum + f.raw, 0),
      gzip: files.reduce((sum, f) => sum + f.gzip, 0),
      budget: BUDGETS[route],
    };
  }
  return result;
}

const isMain = process.argv[1] && resolve(process.argv[1]) === resolve(new URL(import.meta.url).pathname);
if (isMain) {
  const args = process.argv.slice(2);
  const dist = resolve(args.find((a) => !a.startsWith('--')) ?? 'dist');
  const result = measure(dist);
  if (args.includes('--json')) console.log(JSON.stringify(result, null, 2));
  else {
    for (const [route, r] of Object.entries(result)) {
      const over = r.gzip > r.budget ? '  OVER BUDGET' : '';
      console.log(`${route.padEnd(10)} first-load JS: ${(r.gzip / KB).toFixed(1)} KB gzip (${(r.raw / KB).toFixed(1)} KB raw, ${r.files.length} files; budget ${r.budget / KB} KB)${over}`);
      for (const f of r.files) console.log(`  ${f.file.padEnd(48)} ${(f.gzip / KB).toFixed(1).padStart(7)} KB gzip`);
    }
  }
  if (args.includes('--check') && Object.values(result).some((r) => r.gzip > r.budget)) process.exit(1);
}
