import { mkdtempSync, mkdirSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterAll, beforeAll, expect, it } from "vitest";
import { boot } from "./testing.ts";

let s: Awaited<ReturnType<typeof boot>>;
beforeAll(async () => {
  const root = mkdtempSync(path.join(tmpdir(), "dist-"));
  mkdirSync(path.join(root, "assets"));
  writeFileSync(path.join(root, "index.html"), "<!doctype html><div id=root></div>");
  writeFileSync(path.join(root, "assets", "app-1234.js"), "console.log(1)");
  writeFileSync(path.join(root, "..", "secret.txt"), "outside");
  s = await boot({ webDist: root });
});
afterAll(() => s.close());

it.each([
  ["/", 200, "text/html", "<div id=root>"],
  ["/signin?x=1", 200, "text/html", "<div id=root>"],
  ["/5eed00000000000000000014/tasks", 200, "text/html", "<div id=root>"],
  ["/assets/app-1234.js", 200, "text/javascript", "console.log(1)"],
  // A chunk that is gone stays gone: no index.html in its place.
  ["/assets/app-gone.js", 404, "text/plain", "Not found"],
  // Nothing outside the client's folder.
  ["/../secret.txt", 404, "text/plain", "Not found"],
  ["/%2e%2e/secret.txt", 404, "", ""],
])("GET %s -> %i", async (p, status, type, text) => {
  const res = await fetch(s.base + p);
  expect(res.status).toBe(status);
  expect(res.headers.get("content-type") ?? "").toContain(type);
  const body = await res.text();
  expect(body).toContain(text);
  expect(body).not.toContain("outside");
});
