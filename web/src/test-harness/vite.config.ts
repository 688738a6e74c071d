import { existsSync } from "node:fs";
import path from "node:path";
import os from "node:os";
import { defineConfig, type Plugin } from "vite";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";

// Builds one browser-test harness page on its own. HARNESS_ENTRY names the
// harness folder (relative to web/, or absolute); its main.ts or main.tsx is
// the page, set in this folder's index.html. HARNESS_OUT_DIR is where the
// page goes.
const web = path.resolve(import.meta.dirname, "../..");
const entry = process.env.HARNESS_ENTRY;
if (!entry) throw new Error("HARNESS_ENTRY is not set: name the harness folder, e.g. src/hooks/users/harness");
const entryDir = path.resolve(web, entry);
const main = ["main.tsx", "main.ts"].map((file) => path.join(entryDir, file)).find((file) => existsSync(file));
if (!main) throw new Error(`${entryDir} has no main.tsx or main.ts`);

/** Points the page's script (`/harness-main` in index.html) at the harness's own module. */
function harnessMain(file: string): Plugin {
  return {
    name: "harness-main",
    enforce: "pre",
    resolveId: (id) => (id === "/harness-main" ? file : undefined),
  };
}

export default defineConfig({
  root: import.meta.dirname,
  base: "/",
  // Tailwind for the pages that lay out real screens (a harness without the stylesheet gets none).
  plugins: [harnessMain(main), react(), tailwindcss()],
  envDir: web,
  build: {
    outDir: process.env.HARNESS_OUT_DIR ?? path.join(os.tmpdir(), `tessarune-${path.basename(path.dirname(entryDir))}-harness`),
    emptyOutDir: true,
    target: "es2022",
  },
});
