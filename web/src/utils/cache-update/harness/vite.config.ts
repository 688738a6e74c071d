import path from "node:path";
import os from "node:os";
import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";

// Builds the live-updates harness page on its own, for the browser tests.
export default defineConfig({
  root: import.meta.dirname,
  base: "/",
  plugins: [react()],
  envDir: path.resolve(import.meta.dirname, "../../../.."),
  build: {
    outDir: process.env.HARNESS_OUT_DIR ?? path.join(os.tmpdir(), "tessarune-live-harness"),
    emptyOutDir: true,
    target: "es2022",
  },
});
