import path from "node:path";
import os from "node:os";
import { defineConfig } from "vite";

// Builds the data-layer harness page on its own, for the browser tests.
export default defineConfig({
  root: import.meta.dirname,
  base: "/",
  envDir: path.resolve(import.meta.dirname, "../../../.."),
  build: {
    outDir: process.env.HARNESS_OUT_DIR ?? path.join(os.tmpdir(), "tessarune-data-layer-harness"),
    emptyOutDir: true,
    target: "es2022",
  },
});
