import { writeFileSync } from "node:fs";
import os from "node:os";
import { test, type Browser, type CDPSession, type Page } from "@playwright/test";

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

/**
 * The page's main-thread time while `work` runs, from the browser's trace: `cpuMs` is the time the thread actually
 * ran (its own clock), which a busy machine stretches far less than the wall time `wallMs` of the same tasks. Unlike
 * the page's counters (`startWorkMetrics`) it also counts work that starts with a navigation, in a new process.
 */
export async function mainThreadTime(browser: Browser, page: Page, work: () => Promise<unknown>) {
  await browser.startTracing(page, { categories: ["toplevel"] });
  await work();
  const { traceEvents } = JSON.parse((await browser.stopTracing()).toString()) as {
    traceEvents: { ph: string; name: string; pid: number; tid: number; dur?: number; tdur?: number; args?: { name?: string } }[];
  };
  const main = new Set(traceEvents.filter((e) => e.ph === "M" && e.name === "thread_name" && e.args?.name === "CrRendererMain").map((e) => `${e.pid}:${e.tid}`));
  let wall = 0;
  let cpu = 0;
  for (const e of traceEvents) {
    if (e.ph !== "X" || e.name !== "ThreadControllerImpl::RunTask" || !main.has(`${e.pid}:${e.tid}`)) continue;
    wall += e.dur ?? 0;
    cpu += e.tdur ?? 0;
  }
  return { cpuMs: Math.round(cpu / 1000), wallMs: Math.round(wall / 1000) };
}

type TraceEvent = { ph: string; name: string; pid: number; tid: number; ts: number; dur?: number; tdur?: number; args?: { name?: string; data?: { type?: string } } };

/**
 * With BENCH_PROFILE set, records the browser's trace until `stop`, which returns each page's main thread with its
 * CPU time and the trace events with the most self time (thread time, ms): unlike a script profile it also names
 * paint, pre-paint, hit testing, garbage collection and the compositor's commit.
 */
export async function startTrace(browser: Browser) {
  if (!process.env.BENCH_PROFILE) return { stop: async () => undefined };
  const categories = ["toplevel", "blink", "cc", "v8", "devtools.timeline", "disabled-by-default-devtools.timeline", "disabled-by-default-v8.gc"];
  await browser.startTracing(undefined, { categories });
  return {
    async stop(top = 25) {
      const { traceEvents } = JSON.parse((await browser.stopTracing()).toString()) as { traceEvents: TraceEvent[] };
      const mains = new Set(traceEvents.filter((e) => e.ph === "M" && e.name === "thread_name" && e.args?.name === "CrRendererMain").map((e) => `${e.pid}:${e.tid}`));
      const byThread = new Map<string, TraceEvent[]>();
      for (const e of traceEvents) {
        const key = `${e.pid}:${e.tid}`;
        if (e.ph !== "X" || e.tdur === undefined || !mains.has(key)) continue;
        if (!byThread.has(key)) byThread.set(key, []);
        byThread.get(key)!.push(e);
      }
      const threads = [...byThread].map(([thread, events]) => {
        // Slices nest: each one's self time is its thread time less its children's.
        events.sort((a, b) => a.ts - b.ts || (b.dur ?? 0) - (a.dur ?? 0));
        const self = new Map<string, number>();
        const count = new Map<string, number>();
        const stack: { end: number; name: string }[] = [];
        let cpu = 0;
        for (const e of events) {
          while (stack.length && stack.at(-1)!.end <= e.ts) stack.pop();
          const kind = e.args?.data?.type;
          const name = kind && (e.name === "EventDispatch" || e.name === "FunctionCall") ? `${e.name} ${kind}` : e.name;
          const ms = e.tdur! / 1000;
          self.set(name, (self.get(name) ?? 0) + ms);
          count.set(name, (count.get(name) ?? 0) + 1);
          const parent = stack.at(-1);
          if (parent) self.set(parent.name, self.get(parent.name)! - ms);
          else cpu += ms;
          stack.push({ end: e.ts + (e.dur ?? 0), name });
        }
        const topSelf = [...self].sort((a, b) => b[1] - a[1]).slice(0, top).map(([k, ms]) => `${round(ms)} ${k} ×${count.get(k)}`);
        if (process.env.BENCH_TRACE_FILE) writeFileSync(`${process.env.BENCH_TRACE_FILE}-${thread}.json`, JSON.stringify(events));
        return { thread, cpuMs: round(cpu), topSelf };
      });
      return threads.filter((t) => t.cpuMs > 50).sort((a, b) => b.cpuMs - a.cpuMs);
    },
  };
}

/** A heap snapshot after a collection, summed by constructor: the largest by self size, with their counts. */
export async function heapByConstructor(cdp: CDPSession, top = 20) {
  const chunks: string[] = [];
  const onChunk = ({ chunk }: { chunk: string }) => chunks.push(chunk);
  cdp.on("HeapProfiler.addHeapSnapshotChunk", onChunk);
  await cdp.send("HeapProfiler.enable");
  await cdp.send("HeapProfiler.collectGarbage");
  await cdp.send("HeapProfiler.takeHeapSnapshot", { reportProgress: false });
  cdp.off("HeapProfiler.addHeapSnapshotChunk", onChunk);
  const text = chunks.join("");
  chunks.length = 0;
  // Only the nodes and the strings are read; the edges are most of the text and are not needed for self sizes.
  const nodesAt = text.indexOf('"nodes":[');
  const meta = JSON.parse(`${text.slice(0, text.lastIndexOf(",", nodesAt))}}`).snapshot.meta;
  const fields: string[] = meta.node_fields;
  const types: string[] = meta.node_types[0];
  const stringsAt = text.lastIndexOf('"strings":[');
  const strings: string[] = JSON.parse(text.slice(stringsAt + 10, text.lastIndexOf("]") + 1));
  const nodesText = text.slice(nodesAt + 9, text.indexOf("]", nodesAt + 9));
  const width = fields.length;
  const [typeAt, nameAt, sizeAt] = ["type", "name", "self_size"].map((f) => fields.indexOf(f));
  const sums = new Map<string, { size: number; count: number }>();
  let total = 0;
  let row: number[] = [];
  for (const n of nodesText.split(",")) {
    row.push(Number(n));
    if (row.length < width) continue;
    const type = types[row[typeAt]];
    const name = strings[row[nameAt]];
    const key = type === "object" || type === "native" ? name : type === "closure" ? "(closure)" : type.includes("string") ? "(string)" : `(${type}) ${name}`.slice(0, 60);
    const s = sums.get(key) ?? { size: 0, count: 0 };
    s.size += row[sizeAt];
    s.count += 1;
    total += row[sizeAt];
    sums.set(key, s);
    row = [];
  }
  const largest = [...sums].sort((a, b) => b[1].size - a[1].size).slice(0, top).map(([name, s]) => `${(s.size / 1048576).toFixed(1)} MB ×${s.count} ${name}`);
  return { totalMB: Math.round((total / 1048576) * 10) / 10, byConstructor: largest };
}

interface RenderCounts {
  commits: number;
  rowMounts: number;
  rowRenders: number;
}

/**
 * Counts, through the hook React offers to its developer tools, every commit and how many list rows (elements with
 * the given test id) were mounted or drawn again in it. Install before the page loads.
 */
export async function countRenders(page: Page, testId: string) {
  await page.addInitScript((id) => {
    const counts = { commits: 0, rowMounts: 0, rowRenders: 0 };
    (window as unknown as { __renders: typeof counts }).__renders = counts;
    interface Fiber {
      alternate: Fiber | null;
      child: Fiber | null;
      sibling: Fiber | null;
      tag: number;
      memoizedProps: Record<string, unknown> | null;
    }
    const visit = (root: Fiber) => {
      const stack: Fiber[] = [root];
      while (stack.length) {
        const f = stack.pop()!;
        const prev = f.alternate;
        if (f.tag === 5 && f.memoizedProps?.["data-testid"] === id) {
          if (!prev) counts.rowMounts += 1;
          else if (prev.memoizedProps !== f.memoizedProps) counts.rowRenders += 1;
        }
        // A subtree whose children were not reconciled in this commit drew nothing.
        if (prev && prev.child === f.child) continue;
        for (let c = f.child; c; c = c.sibling) stack.push(c);
      }
    };
    let renderers = 0;
    (window as unknown as Record<string, unknown>).__REACT_DEVTOOLS_GLOBAL_HOOK__ = {
      supportsFiber: true,
      renderers: new Map(),
      inject() {
        renderers += 1;
        return renderers;
      },
      onScheduleFiberRoot() {},
      onCommitFiberRoot(_: number, root: { current: Fiber }) {
        counts.commits += 1;
        visit(root.current);
      },
      onCommitFiberUnmount() {},
      onPostCommitFiberRoot() {},
      checkDCE() {},
    };
  }, testId);
  return {
    read: () => page.evaluate(() => ({ ...(window as unknown as { __renders: RenderCounts }).__renders })),
    reset: () => page.evaluate(() => Object.assign((window as unknown as { __renders: RenderCounts }).__renders, { commits: 0, rowMounts: 0, rowRenders: 0 })),
  };
}
