import { describe, expect, it } from 'vitest';
// @ts-expect-error plain ESM script without type declarations
import { firstLoadFiles, splitTables } from './bundle-size.mjs';

const manifest = {
  'index.html': { file: 'assets/index.js', isEntry: true, imports: ['_react.js', '_locales.js'], dynamicImports: ['src/components/auth/Signin.tsx', 'src/components/Dashboard/Dashboard.tsx'] },
  '_react.js': { file: 'assets/react.js' },
  '_locales.js': { file: 'assets/locales.js', name: 'locales' },
  '_i18n.js': { file: 'assets/i18n.js', imports: ['_react.js'] },
  'src/components/auth/Signin.tsx': { file: 'assets/Signin.js', imports: ['_placeholder.js'] },
  '_placeholder.js': { file: 'assets/placeholder.js' },
  'src/components/Dashboard/Dashboard.tsx': { file: 'assets/Dashboard.js', imports: ['_i18n.js'], dynamicImports: ['_editor.js'], css: ['assets/d.css'] },
  '_editor.js': { file: 'assets/editor.js' },
};

describe('bundle-size', () => {
  it('counts the entry, the screen and their static imports, never lazy ones', () => {
    expect(firstLoadFiles(manifest, 'src/components/auth/Signin.tsx')).toEqual([
      'assets/Signin.js',
      'assets/index.js',
      'assets/locales.js',
      'assets/placeholder.js',
      'assets/react.js',
    ]);
    expect(firstLoadFiles(manifest, 'src/components/Dashboard/Dashboard.tsx')).toEqual([
      'assets/Dashboard.js',
      'assets/i18n.js',
      'assets/index.js',
      'assets/locales.js',
      'assets/react.js',
    ]);
  });

  it('counts the translation tables apart from the code', () => {
    expect(splitTables(manifest, firstLoadFiles(manifest, 'src/components/auth/Signin.tsx'))).toEqual({
      code: ['assets/Signin.js', 'assets/index.js', 'assets/placeholder.js', 'assets/react.js'],
      tables: ['assets/locales.js'],
    });
  });

  it('fails loudly when the screen is missing from the manifest', () => {
    expect(() => firstLoadFiles(manifest, 'src/missing.tsx')).toThrow('src/missing.tsx');
  });
});
