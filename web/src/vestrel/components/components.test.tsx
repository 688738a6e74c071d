import "../../utils/i18n";
import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { Button } from "./Button";
import { ButtonIcon } from "./ButtonIcon";
import { Checkbox } from "./Checkbox";
import { FullInput, Input } from "./Input";
import { Progress, ringGeometry } from "./Progress";
import { Separator } from "./Separator";
import { Skeleton } from "./Skeleton";
import { Switch } from "./Switch";
import { outputSize } from "./ImageUpdate";

describe("Button", () => {
  it("is disabled and shows the spinner while loading, whatever disabled says", () => {
    const onClick = vi.fn();
    render(
      <Button isLoading disabled={false} onClick={onClick}>
        Save
      </Button>,
    );
    const button = screen.getByRole("button");
    expect(button).toBeDisabled();
    fireEvent.click(button);
    expect(onClick).not.toHaveBeenCalled();
    expect(screen.getByTestId("button-spinner")).toBeInTheDocument();
    // The content stays in place (invisible), so the width does not change.
    const label = screen.getByText("Save");
    expect(label.className).toContain("opacity-0");
  });

  it("lets the caller's width class win over the default fit", () => {
    render(<Button className="w-full rounded-md">Go</Button>);
    const tokens = screen.getByRole("button").className.split(" ");
    expect(tokens).toContain("w-full");
    expect(tokens).not.toContain("w-fit");
    expect(tokens).toContain("rounded-md");
    expect(tokens).not.toContain("rounded-xsmall");
  });
});

describe("ButtonIcon", () => {
  it.each([
    [undefined, null],
    [0, null],
    [12, "12"],
  ])("badge %p shows %p", (badge, text) => {
    const { container } = render(<ButtonIcon icon={<span />} badge={badge} />);
    const bubble = container.querySelector(".bg-red");
    expect(bubble?.textContent ?? null).toBe(text);
  });

  it("has the small shadow unless shadow is false", () => {
    const { rerender } = render(<ButtonIcon icon={<span />} aria-label="b" />);
    expect(screen.getByRole("button").className).toMatch(/shadow-\[0_1px_3px/);
    rerender(<ButtonIcon icon={<span />} aria-label="b" shadow={false} />);
    expect(screen.getByRole("button").className).toContain("shadow-none");
  });

  it("replaces the icon by a spinner while loading and is disabled", () => {
    render(<ButtonIcon icon={<span data-testid="glyph" />} isLoading aria-label="b" />);
    expect(screen.getByRole("button")).toBeDisabled();
    expect(screen.queryByTestId("glyph")).toBeNull();
    expect(screen.getByTestId("button-icon-spinner")).toBeInTheDocument();
  });
});

describe("Checkbox and Switch", () => {
  it("shows the bar when indeterminate and reports true when pressed", () => {
    const onChange = vi.fn();
    render(<Checkbox checked={false} indeterminate onCheckedChange={onChange} aria-label="all" />);
    expect(screen.getByTestId("checkbox-bar")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("checkbox"));
    expect(onChange).toHaveBeenCalledWith(true);
  });

  it("keeps its own state when uncontrolled", () => {
    const onChange = vi.fn();
    render(<Switch defaultChecked aria-label="s" onCheckedChange={onChange} />);
    const sw = screen.getByRole("switch");
    expect(sw).toHaveAttribute("aria-checked", "true");
    fireEvent.click(sw);
    expect(sw).toHaveAttribute("aria-checked", "false");
    expect(onChange).toHaveBeenCalledWith(false);
  });
});

describe("Input", () => {
  it("shows the clear button only while there is text", () => {
    const clear = vi.fn();
    const { rerender } = render(<Input value="" onChange={() => {}} clear={clear} />);
    expect(screen.queryByRole("button", { name: "Clear" })).toBeNull();
    rerender(<Input value="abc" onChange={() => {}} clear={clear} />);
    fireEvent.click(screen.getByRole("button", { name: "Clear" }));
    expect(clear).toHaveBeenCalledTimes(1);
  });

  it("is disabled while loading unless the caller decides", () => {
    const { rerender } = render(<Input isLoading />);
    expect(screen.getByRole("textbox")).toBeDisabled();
    rerender(<Input isLoading disabled={false} />);
    expect(screen.getByRole("textbox")).not.toBeDisabled();
  });

  it.each([
    [true, "Invalid input"],
    ["Too short", "Too short"],
    [undefined, ""],
  ])("FullInput with error %p shows %p and keeps the line", (error, text) => {
    const { container } = render(<FullInput error={error} />);
    const line = container.querySelector("span.h-4")!;
    expect(line.textContent).toBe(text);
    expect(screen.getByRole("textbox").className.includes("border-red")).toBe(Boolean(error));
  });
});

describe("Progress", () => {
  it.each([
    [150, 100, 100],
    [-5, 100, 0],
    [25, 100, 25],
    [5, 0, 0],
  ])("ring with %d of %d is %d %%", (value, max, pct) => {
    expect(ringGeometry(value, max, 80, 6).percentage).toBe(pct);
    render(<Progress.Ring value={value} max={max} />);
    expect(screen.getByText(`${pct}%`)).toBeInTheDocument();
  });

  it("draws the bar wider than its track when over the maximum", () => {
    const { container } = render(<Progress.Bar value={150} max={100} />);
    expect((container.querySelector("[data-state], [style*=width]") as HTMLElement) ?? null).not.toBeNull();
    const indicator = Array.from(container.querySelectorAll<HTMLElement>("div")).find((d) => d.style.width);
    expect(indicator?.style.width).toBe("150%");
  });
});

describe("Skeleton and Separator", () => {
  it("ignores width when fullWidth", () => {
    const { container } = render(<Skeleton fullWidth width={40} height={10} />);
    const el = container.firstChild as HTMLElement;
    expect(el.style.width).toBe("");
    expect(el.style.height).toBe("10px");
    expect(el.className).toContain("w-full");
  });

  it("uses thickness as the minimum height and hides decorative rules", () => {
    const { container } = render(<Separator thickness="2px" />);
    const el = container.firstChild as HTMLElement;
    expect(el.style.minHeight).toBe("2px");
    expect(el.getAttribute("role")).toBe("none");
    const { container: c2 } = render(<Separator decorative={false} orientation="vertical" />);
    expect((c2.firstChild as HTMLElement).getAttribute("role")).toBe("separator");
  });
});

describe("ImageUpdate output", () => {
  it.each([
    ["logo", 300, 200],
    ["avatar", 150, 150],
    ["space", 150, 150],
  ] as const)("%s gives %d by %d", (variant, width, height) => {
    expect(outputSize(variant)).toEqual({ width, height });
  });
});
