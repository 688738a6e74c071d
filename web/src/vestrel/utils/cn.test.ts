import { describe, expect, it } from "vitest";
import { cn } from "./cn";

describe("cn", () => {
  it.each([
    // [component classes, caller classes, expected]
    ["rounded-xsmall p-2", "rounded-md", "p-2 rounded-md"],
    ["rounded-modal", "rounded-xsmall", "rounded-xsmall"],
    ["w-fit", "w-full", "w-full"],
    ["shadow-primary", "shadow-popup", "shadow-popup"],
    ["shadow-inputActive", "shadow-none", "shadow-none"],
    ["bg-blue hover:bg-blue-hover", "bg-primary", "hover:bg-blue-hover bg-primary"],
    ["text-primaryText", "text-secondaryText", "text-secondaryText"],
    ["p-xsmall", "p-2", "p-2"],
    ["z-dropdown", "z-50", "z-50"],
    ["animate-slideDown", "animate-spin", "animate-spin"],
    ["dark:bg-primary", "dark:bg-secondary", "dark:bg-secondary"],
  ])("%s + %s -> %s", (own, caller, expected) => {
    expect(cn(own, caller)).toBe(expected);
  });

  it("keeps classes of different properties that share a prefix", () => {
    // font size and text colour both start with text-
    expect(cn("text-sm", "text-primaryText")).toBe("text-sm text-primaryText");
    expect(cn("text-md text-secondaryText", "text-xs")).toBe("text-secondaryText text-xs");
    // radius vs. border colour
    expect(cn("rounded-xsmall border border-primaryBorder")).toBe("rounded-xsmall border border-primaryBorder");
  });

  it("drops falsy entries", () => {
    expect(cn("a", false, undefined, null, { b: true, c: false })).toBe("a b");
  });
});
