import type { Rec } from "./store.ts";

// Small helpers every group of operations shares.

export const uniq = (xs: (string | null | undefined)[]) => [...new Set(xs.filter((x): x is string => !!x))];

export const page = <T>(xs: T[], offset?: number | null, limit?: number | null) =>
  xs.slice(offset ?? 0, limit == null ? undefined : (offset ?? 0) + limit);

export const byDesc = (k: string) => (a: Rec, b: Rec) => String(b[k] ?? "").localeCompare(String(a[k] ?? ""));

export const byAsc = (k: string) => (a: Rec, b: Rec) => {
  const x = a[k], y = b[k];
  if (typeof x === "number" || typeof y === "number") return (x ?? 0) - (y ?? 0);
  return String(x ?? "").localeCompare(String(y ?? ""));
};

/** Copies the arguments that were given: an absent argument leaves the field alone, null clears it. */
export function given(args: Record<string, unknown>, skip: string[] = []): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const [k, v] of Object.entries(args)) if (!skip.includes(k) && v !== undefined) out[k] = v;
  return out;
}
