import { afterEach, describe, expect, it } from "vitest";
import type { ToastParams } from "../../vestrel/service/dialog-context";
import { showErrorToast } from "./toast";

describe("error toast", () => {
  let listener: ((e: Event) => void) | undefined;
  afterEach(() => listener && window.removeEventListener("showToast", listener));
  const watch = () => {
    const seen: ToastParams[] = [];
    listener = (e) => seen.push((e as CustomEvent<ToastParams>).detail);
    window.addEventListener("showToast", listener);
    return seen;
  };

  it("raises an info toast with an empty title, the product mark and the server's text", () => {
    const seen = watch();
    showErrorToast("Space limit reached");
    expect(seen).toEqual([expect.objectContaining({ variant: "info", title: "", description: "Space limit reached", icon: expect.anything() })]);
    seen[0].onClose?.();
  });

  it("does not show a text twice while it is on screen, and shows it again once it has closed", () => {
    const seen = watch();
    showErrorToast("Only owners can leave");
    showErrorToast("Only owners can leave");
    showErrorToast("Another refusal");
    expect(seen.map((t) => t.description)).toEqual(["Only owners can leave", "Another refusal"]);
    seen[0].onClose?.();
    showErrorToast("Only owners can leave");
    expect(seen.map((t) => t.description)).toEqual(["Only owners can leave", "Another refusal", "Only owners can leave"]);
    seen.forEach((t) => t.onClose?.());
  });
});
