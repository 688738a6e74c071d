import type { StateProject } from "../../js/types";

/** Names that mark a space's finishing column. */
export const DONE_NAMES = ["completed", "complete", "done", "finished", "closed"];

export function isDoneName(name: string | null | undefined): boolean {
  return DONE_NAMES.includes(String(name ?? "").trim().toLowerCase());
}

/** A space's finishing column: the first by position with a finishing name, else the right-most one. */
export function resolveDoneState<T extends Pick<StateProject, "position" | "value">>(states: readonly T[] | null | undefined): T | undefined {
  if (!states?.length) return undefined;
  const sorted = [...states].sort((a, b) => (a.position ?? 0) - (b.position ?? 0));
  return sorted.find((s) => isDoneName(s.value)) ?? sorted[sorted.length - 1];
}
