import { randomBytes } from "node:crypto";
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { expect, test, type APIRequestContext, type Page } from "@playwright/test";
import { useHarness } from "../support/harness.ts";
import { startBenchmark } from "../support/bench.ts";

// Benchmarks, not checks of speed: an upload of 50 MB to the stand-in's file store on loopback, and a folder of
// 100 files downloaded as one zip archive (time and peak page memory). Prints the figures; fails only when the
// result is wrong. Run: cd e2e && npx playwright test tests/files-bench.spec.ts

const seedId = (n: number) => "5eed" + n.toString(16).padStart(20, "0");
const TEAM = seedId(1);
const ENGINEERING = seedId(20);
const MB = 1024 * 1024;

test.describe.configure({ mode: "serial" });

const harness = useHarness("files");

async function openPlace(page: Page) {
  await harness.standIn.signIn(page.context());
  await page.goto(`${harness.url}/${ENGINEERING}/files`);
  await expect(page.locator("body[data-ready='1']")).toBeAttached({ timeout: 15_000 });
  await expect(page.locator('[data-testid="file-row"][data-name="roadmap.pdf"]')).toBeVisible();
}

async function graphql(api: APIRequestContext, query: string, variables: Record<string, unknown>) {
  const res = await api.post(`${harness.url}/`, { data: { query, variables } });
  const body = await res.json();
  if (body.errors?.length) throw new Error(JSON.stringify(body.errors));
  return body.data;
}

// Each test's figures come with the machine's load from the test's start.
let bench: ReturnType<typeof startBenchmark>;
test.beforeEach(() => void (bench = startBenchmark("benchmark")));
const report = (name: string, figures: Record<string, unknown>) => bench.report(figures, name);

test("upload throughput: one 50 MB file to the file store on loopback", async ({ page }) => {
  test.setTimeout(180_000);
  await openPlace(page);
  const dir = mkdtempSync(path.join(os.tmpdir(), "tessarune-upload-"));
  const file = path.join(dir, "big.bin");
  writeFileSync(file, randomBytes(50 * MB));
  const put = page.waitForEvent("requestfinished", { predicate: (r) => r.method() === "PUT" && r.url().includes("/store/"), timeout: 120_000 });
  const t0 = Date.now();
  await page.getByTestId("multiple-file-upload").setInputFiles(file);
  const request = await put;
  await expect(page.locator('[data-testid="file-row"][data-name="big.bin"]')).toBeVisible({ timeout: 120_000 });
  const total = (Date.now() - t0) / 1000;
  const timing = request.timing();
  const putSeconds = (timing.responseEnd - Math.max(0, timing.requestStart)) / 1000;
  const stored = (await harness.standIn.storeObjects()).find((o) => o.route.startsWith(`${TEAM}/${ENGINEERING}/files/`) && o.size === 50 * MB);
  expect(stored).toBeTruthy();
  rmSync(dir, { recursive: true, force: true });
  report("upload benchmark", {
    megabytes: 50,
    putSeconds: +putSeconds.toFixed(3),
    putMBps: +(50 / putSeconds).toFixed(1),
    chosenToListedSeconds: +total.toFixed(3),
    endToEndMBps: +(50 / total).toFixed(1),
  });
});

test("zip download: a folder of 100 files as one archive, time and peak page memory", async ({ page }) => {
  test.setTimeout(240_000);
  await openPlace(page);
  const api = page.context().request;
  const folder = (await graphql(api, "mutation SetFolder($name: String!, $project: ID!, $type: String) { setFolder(name: $name, project: $project, type: $type) { id } }", {
    name: "Bench",
    project: ENGINEERING,
    type: "files",
  })).setFolder.id as string;
  const FILES = 100;
  const SIZE = 200 * 1024;
  for (let i = 0; i < FILES; i++) {
    const code = crypto.randomUUID();
    const route = `${TEAM}/${ENGINEERING}/files/${code}`;
    const { signedUploadURL } = await graphql(api, "query SignedUploadURL($filename: String!, $filetype: String!) { signedUploadURL(filename: $filename, filetype: $filetype) { original } }", {
      filename: route,
      filetype: "application/octet-stream",
    });
    // Half random, half text: the archive has something to compress.
    const bytes = Buffer.concat([randomBytes(SIZE / 2), Buffer.from(`line ${i}\n`.repeat(SIZE / 2 / 8)).subarray(0, SIZE / 2)]);
    const res = await api.put(signedUploadURL.original, { data: bytes, headers: { "content-type": "application/octet-stream" } });
    expect(res.status()).toBe(200);
    await graphql(api, "mutation SetFile($name: String!, $code: String!, $type: String!, $size: Float!, $location: String!, $project: ID, $folder: ID) { setFile(name: $name, code: $code, type: $type, size: $size, location: $location, project: $project, folder: $folder) { id } }", {
      name: `part-${String(i).padStart(3, "0")}.bin`,
      code,
      type: "application/octet-stream",
      size: SIZE,
      location: route,
      project: ENGINEERING,
      folder,
    });
  }
  await page.reload();
  await expect(page.locator('[data-testid="folder-row"][data-name="Bench"]')).toBeVisible();

  // Page memory two ways: the page's JavaScript heap, and the resident memory of this browser's renderer
  // processes (fetched bytes and blobs live outside the JavaScript heap).
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  const heap = async () => {
    const { metrics } = await cdp.send("Performance.getMetrics");
    return metrics.find((m) => m.name === "JSHeapUsedSize")?.value ?? 0;
  };
  const browserCdp = await page.context().browser()!.newBrowserCDPSession();
  const { processInfo } = (await browserCdp.send("SystemInfo.getProcessInfo")) as { processInfo: { type: string; id: number }[] };
  const renderers = processInfo.filter((p) => p.type === "renderer").map((p) => p.id);
  const rss = () =>
    renderers.reduce((sum, pid) => {
      try {
        return sum + Number(/VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, "utf8"))?.[1] ?? 0) * 1024;
      } catch {
        return sum;
      }
    }, 0);
  await cdp.send("HeapProfiler.collectGarbage");
  const baseline = await heap();
  const baseRss = rss();
  let peak = baseline;
  let peakRss = baseRss;
  let sampling = true;
  const sampler = (async () => {
    while (sampling) {
      peak = Math.max(peak, await heap());
      peakRss = Math.max(peakRss, rss());
      await new Promise((r) => setTimeout(r, 25));
    }
  })();
  const t0 = Date.now();
  const [download] = await Promise.all([
    page.waitForEvent("download", { timeout: 180_000 }),
    page.getByRole("button", { name: "Download Bench" }).click(),
  ]);
  const seconds = (Date.now() - t0) / 1000;
  sampling = false;
  await sampler;
  const zipPath = (await download.path())!;
  expect(download.suggestedFilename()).toBe("Bench.zip");
  await expect(page.getByTestId("toast").filter({ hasText: 'Successfully downloaded "Bench"' })).toBeVisible();
  report("zip benchmark", {
    files: FILES,
    inputMB: +((FILES * SIZE) / MB).toFixed(1),
    zipMB: +(statSync(zipPath).size / MB).toFixed(1),
    clickToDownloadSeconds: +seconds.toFixed(3),
    baselineHeapMB: +(baseline / MB).toFixed(1),
    peakHeapMB: +(peak / MB).toFixed(1),
    peakOverBaselineMB: +((peak - baseline) / MB).toFixed(1),
    rendererRssBaselineMB: +(baseRss / MB).toFixed(1),
    rendererRssPeakMB: +(peakRss / MB).toFixed(1),
  });
});
