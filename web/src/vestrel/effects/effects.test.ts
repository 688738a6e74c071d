import { afterEach, describe, expect, it, vi } from "vitest";
import { disintegrateItems, ITEM_ATTR, paintFrame, sampleGrains, setDisintegrateSound } from "./disintegrate";
import { fileFormat } from "./drag-preview";
import { wheelThroughDialogLock } from "./wheel-through-dialog-lock";

describe("sampleGrains and paintFrame", () => {
  // 4 by 2 picture: one transparent pixel, the rest opaque red.
  const width = 4;
  const height = 2;
  const data = new Uint8ClampedArray(width * height * 4);
  for (let i = 0; i < width * height; i++) data.set([255, 0, 0, i === 0 ? 10 : 255], i * 4);

  it("skips nearly transparent pixels and packs colour red-lowest", () => {
    const g = sampleGrains(data, width, height, () => 0.5);
    expect(g.count).toBe(7);
    expect(g.color[0]).toBe(255);
    expect(g.y[0]).toBe(72);
    // delay grows from left to right
    expect(g.delay[0]).toBeLessThan(g.delay[2]);
  });

  it("keeps waiting grains in place at full alpha and drops finished ones", () => {
    const g = sampleGrains(data, width, height, () => 0.9);
    const out = { data: new Uint8ClampedArray(width * (height + 144) * 4), width, height: height + 144 } as ImageData;
    paintFrame(g, 0, out);
    const at = (x: number, y: number) => out.data[((y + 72) * width + x) * 4 + 3];
    expect(at(1, 0)).toBe(255);
    paintFrame(g, 0.9999, out);
    expect(Array.from(out.data).some((v) => v > 0)).toBe(false);
  });
});

describe("disintegrateItems", () => {
  afterEach(() => {
    document.body.innerHTML = "";
    vi.unstubAllGlobals();
    setDisintegrateSound(null);
  });

  it("resolves at once with reduced motion: nothing hidden, no sound", async () => {
    vi.stubGlobal("matchMedia", (q: string) => ({ matches: q.includes("reduce"), media: q }));
    const sound = vi.fn();
    setDisintegrateSound(sound);
    document.body.innerHTML = `<div ${ITEM_ATTR}="t1">Task</div>`;
    await disintegrateItems(["t1", "", null]);
    expect((document.querySelector(`[${ITEM_ATTR}]`) as HTMLElement).style.visibility).toBe("");
    expect(sound).not.toHaveBeenCalled();
    expect(document.querySelector("canvas")).toBeNull();
  });

  it("resolves for ids with no element", async () => {
    await expect(disintegrateItems(["missing", 'a"]b'])).resolves.toBeUndefined();
  });
});

describe("fileFormat", () => {
  it.each([
    ["report.pdf", "PDF"],
    ["notes", "FILE"],
    ["archive.verylongext", "FILE"],
    ["photo.final.jpeg", "JPEG"],
  ])("%s -> %s", (label, format) => expect(fileFormat(label)).toBe(format));
});

describe("wheelThroughDialogLock", () => {
  function box(scrollHeight: number, clientHeight: number, overflowY: string) {
    const el = document.createElement("div");
    el.style.overflowY = overflowY;
    Object.defineProperty(el, "scrollHeight", { value: scrollHeight });
    Object.defineProperty(el, "clientHeight", { value: clientHeight });
    let top = 0;
    Object.defineProperty(el, "scrollTop", { get: () => top, set: (v: number) => void (top = v) });
    return el;
  }

  it("scrolls the nearest scrollable ancestor within the handler's element", () => {
    const panel = box(1000, 200, "hidden");
    const list = box(500, 100, "auto");
    const tight = box(101, 100, "auto"); // only 1 px taller: not scrollable
    const leaf = document.createElement("span");
    document.body.appendChild(panel);
    panel.appendChild(list);
    list.appendChild(tight);
    tight.appendChild(leaf);
    wheelThroughDialogLock({ target: leaf, currentTarget: panel, deltaY: 40 } as unknown as WheelEvent);
    expect(list.scrollTop).toBe(40);
    expect(tight.scrollTop).toBe(0);
  });

  it("does not look beyond the handler's element", () => {
    const outer = box(1000, 100, "scroll");
    const panel = box(100, 100, "auto");
    const leaf = document.createElement("span");
    document.body.appendChild(outer);
    outer.appendChild(panel);
    panel.appendChild(leaf);
    wheelThroughDialogLock({ target: leaf, currentTarget: panel, deltaY: 40 } as unknown as WheelEvent);
    expect(outer.scrollTop).toBe(0);
  });
});
