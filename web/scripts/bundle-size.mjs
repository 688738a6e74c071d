#!/usr/bin/env node
// Gzip size of the JavaScript the sign-in route loads first and of the
// workspace's first load, computed from the build manifest. The translation
// tables load first too but are counted apart: they grow with every feature's
// texts, and the budget is for code.
// Usage: node scripts/bundle-size.mjs [--json] [--check] [dist-dir]
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

const KB = 1024;
export const BUDGETS = { signin: 200 * KB, workspace: 500 * KB };
/** Chunk names that hold translation tables (see the code-splitting groups in vite.config.ts). */
export const TABLE_CHUNKS = ['locales'];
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

/** A route's first-load files, the translation tables apart from the code. */
export function splitTables(manifest, files) {
  const tableFiles = new Set(Object.values(manifest).filter((c) => TABLE_CHUNKS.includes(c.name)).map((c) => c.file));
  return { code: files.filter((f) => !tableFiles.has(f)), tables: files.filter((f) => tableFiles.has(f)) };
}

function sizes(dist, files) {
  const measured = files.map((file) => {
    const bytes = readFileSync(join(dist, file));
    return { file, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
  });
  return {
    files: measured,
    raw: measured.reduce((sum, f) => sum + f.raw, 0),
    gzip: measured.reduce((sum, f) => sum + f.gzip, 0),
  };
}

export function measure(dist) {
  const manifest = JSON.parse(readFileSync(join(dist, '.vite', 'manifest.json'), 'utf8'));
  const result = {};
  for (const [route, screen] of Object.entries(ROUTE_SCREENS)) {
    const { code, tables } = splitTables(manifest, firstLoadFiles(manifest, screen));
    result[route] = { ...sizes(dist, code), budget: BUDGETS[route], tables: sizes(dist, tables) };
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
      const t = r.tables;
      const missing = t.files.length === 0 ? '  NOT IN THE FIRST LOAD' : '';
      console.log(`${''.padEnd(10)} translation tables: ${(t.gzip / KB).toFixed(1)} KB gzip (${(t.raw / KB).toFixed(1)} KB raw, ${t.files.length} files; not in the budget)${missing}`);
    }
  }
  const failed = Object.values(result).some((r) => r.gzip > r.budget || r.tables.files.length === 0);
  if (args.includes('--check') && failed) process.exit(1);
}
