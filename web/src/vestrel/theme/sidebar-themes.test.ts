import { describe, expect, it } from "vitest";
import { getSidebarThemeColors, SIDEBAR_THEMES } from "./sidebar-themes";

describe("getSidebarThemeColors", () => {
  it.each([["nope"], [""], [null], [undefined], ["toString"]])("falls back to the default theme for %p", (id) => {
    expect(getSidebarThemeColors(id, false).main).toBe("#3F3F46");
  });

  it("picks the dark or light variants and the icon colour", () => {
    expect(getSidebarThemeColors("teal", true)).toEqual({
      main: "#134E4A",
      gradientFrom: "#134E4A",
      gradientTo: "#0F766E",
      hover: "rgba(255, 255, 255, 0.15)",
      active: "rgba(255, 255, 255, 0.25)",
      secondary: "#0D3331",
      secondaryHover: "#134E4A",
      iconColor: "primaryText",
    });
    const light = getSidebarThemeColors("teal", false);
    expect([light.secondary, light.secondaryHover, light.iconColor]).toEqual(["#F0FDFA", "#CCFBF1", "secondaryText"]);
  });

  it("keeps the picker order", () => {
    expect(Object.keys(SIDEBAR_THEMES)).toEqual(["default", "indigo", "emerald", "plum", "slate", "crimson", "teal", "rose"]);
  });
});
