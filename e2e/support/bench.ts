import os from "node:os";
import { test } from "@playwright/test";

// Benchmarks print their figures and never fail on a time; each report carries the machine's load while it ran,
// so figures from a busy machine are read as such.

export const round = (x: number) => Math.round(x * 10) / 10;

export function median(xs: number[]): number {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

export function percentile(xs: number[], p: number): number {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
}

/** Median and 95th percentile of repeated samples, rounded to tenths. */
export const spread = (xs: number[]) => ({ median: round(median(xs)), p95: round(percentile(xs, 95)), samples: xs.length });

/**
 * Starts a benchmark: samples the one-minute load average every second until `report`, which prints the figures
 * with that load and the number of cores, and adds them to the test's annotations (under `as` when given).
 */
export function startBenchmark(name: string) {
  const samples = [os.loadavg()[0]];
  const timer = setInterval(() => samples.push(os.loadavg()[0]), 1000);
  timer.unref();
  return {
    report(figures: Record<string, unknown>, as: string = name) {
      clearInterval(timer);
      samples.push(os.loadavg()[0]);
      const load = { min: round(Math.min(...samples)), max: round(Math.max(...samples)), mean: round(samples.reduce((a, b) => a + b, 0) / samples.length) };
      const all = { ...figures, loadAverage: load, cores: os.cpus().length };
      console.log(as, JSON.stringify(all));
      test.info().annotations.push({ type: "benchmark", description: `${as} ${JSON.stringify(all)}` });
      return all;
    },
  };
}
