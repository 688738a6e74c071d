import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Tooltip } from "./Tooltip";

function Tip({ name }: { name: string }) {
  return (
    <Tooltip>
      <Tooltip.Trigger>
        <button type="button">{name}</button>
      </Tooltip.Trigger>
      <Tooltip.Content>{`${name} tip`}</Tooltip.Content>
    </Tooltip>
  );
}

const hover = (name: string) => fireEvent.pointerMove(screen.getByRole("button", { name }), { pointerType: "mouse" });
const leave = (name: string) => fireEvent.pointerLeave(screen.getByRole("button", { name }), { pointerType: "mouse" });
const wait = (ms: number) => act(() => void vi.advanceTimersByTime(ms));
const shown = () => screen.queryByRole("tooltip")?.textContent ?? null;

describe("kit tooltips", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.runOnlyPendingTimers();
    vi.useRealTimers();
  });

  it("work without any provider above them and keep the page-wide skip delay", () => {
    render(
      <>
        <Tip name="First" />
        <Tip name="Second" />
      </>,
    );
    hover("First");
    wait(290);
    expect(shown()).toBeNull();
    wait(20);
    expect(shown()).toBe("First tip");

    // Right after one closes, the next opens without the delay.
    leave("First");
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(shown()).toBeNull();
    wait(100);
    hover("Second");
    wait(1);
    expect(shown()).toBe("Second tip");

    // Once none has been open for the delay, it applies again.
    leave("Second");
    fireEvent.keyDown(document.body, { key: "Escape" });
    wait(350);
    hover("First");
    wait(200);
    expect(shown()).toBeNull();
    wait(110);
    expect(shown()).toBe("First tip");
  });
});
