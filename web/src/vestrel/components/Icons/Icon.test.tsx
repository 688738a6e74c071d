import { render } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { IconDrawingProps } from "./drawing";
import { Icon, iconSizes } from "./Icon";
import { iconNames, vestrelIcons, qvBiCalendarMono, qvBiChatMono, qvBiDoc, qvSend } from "./index";

function spyDrawing() {
  const seen: IconDrawingProps[] = [];
  const Drawing = vi.fn((props: IconDrawingProps) => {
    seen.push(props);
    return <svg data-testid="drawing" className={props.className} />;
  });
  return { Drawing, seen };
}

describe("Icon", () => {
  it.each([
    ["2xsmall", 10],
    ["xsmall", 12],
    ["small", 14],
    ["medium", 16],
    ["large", 18],
    ["xlarge", 21],
    ["1xlarge", 28],
    ["2xlarge", 30],
    ["3xlarge", 32],
  ] as const)("size %s is %d px wide, high and never smaller", (size, px) => {
    const { container } = render(<Icon icon={vestrelIcons.qvClose} size={size} />);
    const cls = container.querySelector("svg")!.getAttribute("class")!;
    for (const c of [`w-[${px}px]`, `h-[${px}px]`, `min-w-[${px}px]`, `min-h-[${px}px]`]) expect(cls).toContain(c);
  });

  it("defaults to 16 px, inherited colour and no animation", () => {
    const { container } = render(<Icon icon={vestrelIcons.qvClose} />);
    const cls = container.querySelector("svg")!.getAttribute("class")!;
    expect(cls).toContain(iconSizes.medium.split(" ")[0]);
    expect(cls).not.toMatch(/\btext-/);
    expect(cls).not.toContain("animate-spin");
  });

  it.each([
    ["blue", "text-blue"],
    ["secondaryText", "text-secondaryText"],
    ["accent", "text-accent"],
    ["white", "text-white"],
  ] as const)("colour %s sets %s", (color, cls) => {
    const { container } = render(<Icon icon={vestrelIcons.qvCheck} color={color} />);
    expect(container.querySelector("svg")!.getAttribute("class")).toContain(cls);
  });

  it("spins and keeps its size with preventShrink; the caller's class wins a conflict", () => {
    const { container } = render(
      <Icon icon={vestrelIcons.qvSpinner} animate="spin" preventShrink color="blue" className="text-red w-[40px]" />,
    );
    const cls = container.querySelector("svg")!.getAttribute("class")!;
    expect(cls).toContain("animate-spin");
    expect(cls).toContain("shrink-0");
    expect(cls).toContain("text-red");
    expect(cls).not.toContain("text-blue");
    const tokens = cls.split(" ");
    expect(tokens).toContain("w-[40px]");
    expect(tokens).not.toContain("w-[16px]");
  });

  it("passes other attributes through and gives the drawing-only switches only when set", () => {
    const { Drawing, seen } = spyDrawing();
    const onClick = vi.fn();
    render(<Icon icon={Drawing} data-accent="true" aria-label="x" style={{ opacity: 0.5 }} onClick={onClick} />);
    const p = seen.at(-1)!;
    expect(p["data-accent"]).toBe("true");
    expect(p["aria-label"]).toBe("x");
    expect(p.style).toEqual({ opacity: 0.5 });
    expect(p.onClick).toBe(onClick);
    for (const k of ["alternateColor", "specificColor", "filled", "size", "animate", "preventShrink", "icon"]) {
      expect(k in p).toBe(false);
    }
    // `color` is the kit's colour name, turned into a class, never an SVG attribute.
    expect("color" in p).toBe(false);

    render(<Icon icon={Drawing} alternateColor={false} specificColor="#123456" filled={false} />);
    expect(seen.at(-1)).toMatchObject({ alternateColor: false, specificColor: "#123456", filled: false });
  });

  it("does not re-render when its properties are unchanged", () => {
    const { Drawing } = spyDrawing();
    const { rerender } = render(<Icon icon={Drawing} size="small" />);
    rerender(<Icon icon={Drawing} size="small" />);
    expect(Drawing).toHaveBeenCalledTimes(1);
    rerender(<Icon icon={Drawing} size="large" />);
    expect(Drawing).toHaveBeenCalledTimes(2);
  });

  it("reaches the drawing's root element with its ref", () => {
    let el: SVGSVGElement | null = null;
    render(<Icon icon={vestrelIcons.qvMuLogoPersonal} ref={(node) => void (el = node)} />);
    expect(el).toBeInstanceOf(SVGSVGElement);
  });
});

describe("drawings", () => {
  it("has all 142 names", () => {
    expect(iconNames).toHaveLength(142);
    expect(iconNames.filter((n) => n.startsWith("qvBi"))).toHaveLength(19);
    expect(iconNames.filter((n) => n.startsWith("qvMu"))).toHaveLength(22);
  });

  it.each(iconNames)("%s renders one svg that takes class, style and data attributes", (name) => {
    const { container } = render(
      <Icon icon={vestrelIcons[name]} size="large" data-name={name} style={{ margin: 1 }} className="extra" />,
    );
    const svgs = container.querySelectorAll(":scope > svg");
    expect(svgs).toHaveLength(1);
    const svg = svgs[0];
    expect(svg.getAttribute("data-name")).toBe(name);
    expect(svg.getAttribute("class")).toContain("extra");
    expect((svg as SVGElement).style.margin).toBe("1px");
    expect(svg.childElementCount).toBeGreaterThan(0);
    // Kit-only switches never land on the DOM.
    expect(svg.hasAttribute("alternatecolor")).toBe(false);
  });

  it("shows today's day in the calendar from medium size up, not below 16 px", () => {
    const day = String(new Date().getDate());
    const { container: medium } = render(<Icon icon={qvBiCalendarMono} size="medium" />);
    expect(medium.querySelector("text")?.textContent).toBe(day);
    const { container: small } = render(<Icon icon={qvBiCalendarMono} size="small" />);
    expect(small.querySelector("text")).toBeNull();
  });

  it("gives each glass copy its own definitions, including the colour choice", () => {
    const { container } = render(
      <>
        <Icon icon={qvBiDoc} />
        <Icon icon={qvBiDoc} alternateColor />
      </>,
    );
    const ids = Array.from(container.querySelectorAll("[id]")).map((n) => n.id);
    expect(new Set(ids).size).toBe(ids.length);
    const [grey, accent] = Array.from(container.querySelectorAll("svg")).map((svg) =>
      Array.from(svg.querySelectorAll("linearGradient")[0].querySelectorAll("stop")).map((s) => s.getAttribute("stop-color")),
    );
    expect(grey).toEqual(["#839499", "#6B7A80"]);
    expect(accent).toEqual(["#0fc8ef", "#0891b2"]);
  });

  it("paints the glass back with specificColor on both stops", () => {
    const { container } = render(<Icon icon={qvBiDoc} alternateColor specificColor="#ff0000" />);
    const stops = Array.from(container.querySelector("linearGradient")!.querySelectorAll("stop"));
    expect(stops.map((s) => s.getAttribute("stop-color"))).toEqual(["#ff0000", "#ff0000"]);
  });

  it.each([
    [{}, "outline"],
    [{ "data-accent": "true" as const }, "solid"],
    [{ "data-accent": "" as const, "data-main-color": "white" as const }, "brand"],
    [{ "data-accent": true, "data-mono-gradient": "true" as const }, "page"],
  ])("mono secondary part for %o is painted %s", (attrs, expected) => {
    const { container } = render(<Icon icon={qvBiChatMono} {...attrs} />);
    const part = container.querySelector("g[mask] path")!;
    const fill = part.getAttribute("fill") ?? "";
    const looks =
      fill === "none" || !part.getAttribute("fill")
        ? "outline"
        : fill.includes("-mono")
          ? "page"
          : fill.includes("-brand")
            ? "brand"
            : "solid";
    expect(looks).toBe(expected);
    if (expected === "solid") expect(part.getAttribute("opacity")).toBe("0.3");
  });

  it("draws the send plane solid by default and as an outline with filled false", () => {
    const { container: solid } = render(<Icon icon={qvSend} />);
    expect(solid.querySelector("path")!.getAttribute("fill")).toBe("currentColor");
    const { container: outline } = render(<Icon icon={qvSend} filled={false} />);
    expect(outline.querySelector("path")!.getAttribute("fill")).toBe("none");
  });
});
