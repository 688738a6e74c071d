import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { describe, expect, it } from 'vitest';

const WEB = path.resolve(__dirname, '..');
const PUBLIC = path.join(WEB, 'public');

// A quoted absolute path to a picture of the client's own origin.
const PICTURE = /["'`](\/[^"'`\s${}]+\.(?:png|svg|ico|webp|jpe?g|gif))["'`]/g;

function sources(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const file = path.join(dir, name);
    if (statSync(file).isDirectory()) return sources(file);
    return /\.(ts|tsx)$/.test(name) && !/\.test\.tsx?$/.test(name) ? [file] : [];
  });
}

/** Every picture named by the client's code, its page and its manifests, with where it is named. */
function namedPictures(): Map<string, string> {
  const files = [...sources(path.join(WEB, 'src')), path.join(WEB, 'index.html'), path.join(PUBLIC, 'manifest.json'), path.join(PUBLIC, 'manifest.webmanifest')];
  const named = new Map<string, string>();
  for (const file of files) {
    for (const [, picture] of readFileSync(file, 'utf8').matchAll(PICTURE)) named.set(picture, path.relative(WEB, file));
  }
  return named;
}

// The first bytes of each format.
const SIGNATURES: Record<string, (data: Buffer) => boolean> = {
  '.png': (d) => d.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])),
  '.ico': (d) => d.readUInt16LE(0) === 0 && d.readUInt16LE(2) === 1 && d.readUInt16LE(4) > 0,
  '.svg': (d) => /^\s*(<\?xml[^>]*>\s*)?<svg[\s>]/.test(d.toString('utf8')),
  '.webp': (d) => d.toString('latin1', 0, 4) === 'RIFF' && d.toString('latin1', 8, 12) === 'WEBP',
};

describe('pictures', () => {
  const named = namedPictures();

  it('finds the pictures that the pages name', () => {
    for (const picture of ['/images/basicqv/Petals.png', '/images/logos/Zorv.svg', '/favicon2.ico']) expect([...named.keys()]).toContain(picture);
  });

  it('has every named picture under public/, in the format its name says', () => {
    const missing = [...named].filter(([picture]) => !existsSync(path.join(PUBLIC, picture))).map(([p, where]) => `${p} (named in ${where})`);
    expect(missing).toEqual([]);
    const misformed = [...named.keys()].filter((picture) => {
      const check = SIGNATURES[path.extname(picture)];
      return check && !check(readFileSync(path.join(PUBLIC, picture)));
    });
    expect(misformed).toEqual([]);
  });
});
