import { afterEach, describe, expect, it } from "vitest";
import { showErrorToast } from "./toast";

describe("error toast", () => {
  let listener: ((e: Event) => void) | undefined;
  afterEach(() => listener && window.removeEventListener("showToast", listener));

  it("raises an info toast with an empty title, the product mark and the server's text", () => {
    const seen: unknown[] = [];
    listener = (e) => seen.push((e as CustomEvent).detail);
    window.addEventListener("showToast", listener);
    showErrorToast("Space limit reached");
    expect(seen).toEqual([expect.objectContaining({ variant: "info", title: "", description: "Space limit reached", icon: expect.anything() })]);
  });
});
