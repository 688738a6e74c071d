/// <reference types="vitest/config" />
import { defineConfig, loadEnv, type Plugin } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import path from 'node:path';
import { mkdirSync, writeFileSync } from 'node:fs';
import { pageShellTags } from './src/utils/page-shell';
import { serviceWorkerOptions, settingFiles } from './src/utils/web-files';
import { graphqlDocuments } from './scripts/graphql-documents';

function pageShell(env: Record<string, string>): Plugin {
  return {
    name: 'tessarune-page-shell',
    transformIndexHtml: () => pageShellTags(env),
  };
}

// The finished build gets its setting-made files, then a service worker that precaches it (generated over the
// output, so the precache lists exactly what was built) and the page's script that registers it.
function webFiles(env: Record<string, string>): Plugin {
  let outDir = 'dist';
  return {
    name: 'tessarune-web-files',
    apply: 'build',
    configResolved: (config) => void (outDir = path.resolve(config.root, config.build.outDir)),
    transformIndexHtml: () => [{ tag: 'script', attrs: { src: '/register-sw.js', defer: true }, injectTo: 'body' }],
    closeBundle: {
      sequential: true,
      async handler() {
        for (const [name, content] of Object.entries(settingFiles(env, new Date().toISOString().slice(0, 10)))) {
          mkdirSync(path.dirname(path.join(outDir, name)), { recursive: true });
          writeFileSync(path.join(outDir, name), content);
        }
        // Loaded here: only a build needs the generator, not the unit tests or the development server.
        const { generateSW } = await import('workbox-build');
        const { count, size, warnings } = await generateSW({ ...serviceWorkerOptions, globDirectory: outDir, swDest: path.join(outDir, 'sw.js') });
        for (const warning of warnings) this.warn(warning);
        this.info?.(`service worker: ${count} files precached (${Math.round(size / 1024)} KiB)`);
      },
    },
  };
}

export default defineConfig(({ mode }) => {
  const env = loadEnv(mode, process.cwd(), 'VITE_');
  return {
    plugins: [graphqlDocuments(), react(), tailwindcss(), pageShell(env), webFiles(env)],
    build: {
      outDir: 'dist',
      emptyOutDir: true,
      manifest: true,
      sourcemap: false,
      rolldownOptions: {
        // The kit's modules only declare components, icons and tokens, so an
        // unused one (the icon registry, for instance) may be dropped.
        treeshake: {
          moduleSideEffects: (id: string) => !/[\\/]src[\\/]vestrel[\\/].*\.tsx?$/.test(id),
        },
        output: {
          // Long-lived vendor groups so a deployment of our code does not
          // invalidate them; everything heavy stays behind lazy imports. A
          // group takes only what the first load uses ($initial): vendor code
          // used by lazy screens alone would otherwise load with the first screen.
          codeSplitting: {
            groups: [
              { name: 'react', test: /node_modules[\\/](react|react-dom|scheduler|react-router)[\\/]/, tags: ['$initial'] },
              { name: 'apollo', test: /node_modules[\\/](@apollo|graphql|@wry|optimism|rxjs|tslib|@graphql-typed-document-node)[\\/]/, tags: ['$initial'] },
              { name: 'statsig', test: /node_modules[\\/]@statsig[\\/](client-core|js-client|react-bindings)[\\/]/ },
              { name: 'i18n', test: /node_modules[\\/](i18next|react-i18next)[\\/]/, tags: ['$initial'] },
              // The ten translation tables load with the first screen; a chunk of their own lets the
              // bundle report count them apart from the code.
              { name: 'locales', test: /src[\\/]locales[\\/][a-z]{2}[\\/]/, tags: ['$initial'] },
            ],
          },
        },
      },
    },
    test: {
      environment: 'jsdom',
      globals: true,
      setupFiles: ['./src/test/setup.ts'],
      include: ['src/**/*.test.{ts,tsx}', 'scripts/**/*.test.{ts,mjs}'],
      css: false,
      // A shared or two-core CI machine can be many times slower than a desk: time-outs catch hangs, not slowness.
      testTimeout: 60_000,
      hookTimeout: 60_000,
    },
  };
});
