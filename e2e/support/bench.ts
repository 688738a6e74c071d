import os from "node:os";
import { test, type Page } from "@playwright/test";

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

type ProfileNode = { id: number; callFrame: { functionName: string; url: string; lineNumber: number }; children?: number[] };
type CpuProfile = { nodes: ProfileNode[]; samples?: number[]; timeDeltas?: number[] };

/**
 * With BENCH_PROFILE set, records a Chromium CPU profile of the page until `stop`, which returns the functions
 * with the most self time (ms) and the profile's total: where the time goes, whatever the machine's load.
 */
export async function startProfile(page: Page) {
  if (!process.env.BENCH_PROFILE) return { stop: async () => undefined };
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 500 });
  await cdp.send("Profiler.start");
  return {
    async stop(top = 15) {
      const { profile } = (await cdp.send("Profiler.stop")) as unknown as { profile: CpuProfile };
      await cdp.detach();
      const byId = new Map(profile.nodes.map((n) => [n.id, n]));
      const parent = new Map<number, number>();
      for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id);
      const name = (id: number) => {
        const { functionName, url, lineNumber } = byId.get(id)!.callFrame;
        return `${functionName || "(anonymous)"} ${url.split("/").pop()}:${lineNumber + 1}`;
      };
      // A browser built-in's time is charged to the page code that called it (e.g. a forced layout).
      const caller = (id: number) => {
        let at = parent.get(id);
        while (at !== undefined && !byId.get(at)!.callFrame.url) at = parent.get(at);
        return at === undefined ? "" : ` < ${name(at)}`;
      };
      const self = new Map<string, number>();
      let total = 0;
      (profile.samples ?? []).forEach((id, i) => {
        const ms = (profile.timeDeltas?.[i] ?? 0) / 1000;
        const { functionName, url } = byId.get(id)!.callFrame;
        const key = url ? name(id) : `${name(id)}${caller(id)}`;
        self.set(key, (self.get(key) ?? 0) + ms);
        if (functionName !== "(idle)" && functionName !== "(program)") total += ms;
      });
      const topSelf = [...self].sort((a, b) => b[1] - a[1]).slice(0, top).map(([k, ms]) => `${round(ms)} ${k}`);
      // Time with the page's function anywhere on the stack, each sample counted once per function.
      const inclusive = new Map<string, number>();
      (profile.samples ?? []).forEach((id, i) => {
        const ms = (profile.timeDeltas?.[i] ?? 0) / 1000;
        const seen = new Set<string>();
        for (let at: number | undefined = id; at !== undefined; at = parent.get(at)) {
          if (byId.get(at)!.callFrame.url) seen.add(name(at));
        }
        for (const k of seen) inclusive.set(k, (inclusive.get(k) ?? 0) + ms);
      });
      const topTotal = [...inclusive].sort((a, b) => b[1] - a[1]).slice(0, top * 2).map(([k, ms]) => `${round(ms)} ${k}`);
      return { busyMs: round(total), topSelf, topTotal };
    },
  };
}

const WORK_METRICS = ["ThreadTime", "TaskDuration", "ScriptDuration", "LayoutDuration", "RecalcStyleDuration", "LayoutCount", "RecalcStyleCount"];

/**
 * The page's own work from here until `stop`, in Chromium's counters: main-thread CPU time (`ThreadTime`, which a
 * busy machine inflates far less than wall time), task, script, layout and style time (ms), and layout and style
 * passes (counts).
 */
export async function startWorkMetrics(page: Page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  const read = async () => {
    const { metrics } = (await cdp.send("Performance.getMetrics")) as { metrics: { name: string; value: number }[] };
    return Object.fromEntries(metrics.filter((m) => WORK_METRICS.includes(m.name)).map((m) => [m.name, m.value]));
  };
  const start = await read();
  return {
    async stop() {
      const end = await read();
      await cdp.detach();
      return Object.fromEntries(
        WORK_METRICS.map((k) => [k, k.endsWith("Count") ? end[k] - start[k] : round((end[k] - start[k]) * 1000)]),
      ) as Record<string, number>;
    },
  };
}
