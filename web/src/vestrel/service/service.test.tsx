import "../../utils/i18n";
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { ThemeProvider } from "../theme/ThemeProvider";
import { dialogPart, toastPart } from "../theme/theme-parts";
import { dispatchToast, useDialog, type DialogParams } from "./dialog-context";
import { openDialog, showToast } from "./global-service";
import { useClipboard } from "./use-clipboard";

let api: ReturnType<typeof useDialog>;
function Grab() {
  api = useDialog();
  return null;
}
// The dialog and toast code load on the side; here they are in place before each render.
beforeAll(async () => {
  await Promise.all([dialogPart.load(), toastPart.load()]);
});

const mount = () => render(<ThemeProvider><Grab /></ThemeProvider>);
const toasts = () => screen.queryAllByTestId("toast");

describe("toasts", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it.each([
    ["no duration", undefined, 5000],
    ["0", 0, 5000],
    ["50000", 50000, 50000],
  ])("with %s closes after %d ms and calls onClose once", (_label, duration, ms) => {
    mount();
    const onClose = vi.fn();
    act(() => api.showToast({ title: "Saved", duration, onClose }));
    expect(screen.getByText("Saved")).toBeInTheDocument();
    act(() => void vi.advanceTimersByTime(ms - 10));
    expect(toasts()).toHaveLength(1);
    act(() => void vi.advanceTimersByTime(20));
    expect(toasts()).toHaveLength(0);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("keeps an Infinity toast until its close button is pressed", () => {
    mount();
    const onClose = vi.fn();
    act(() => api.showToast({ title: "Stays", duration: Infinity, onClose }));
    act(() => void vi.advanceTimersByTime(10 * 60 * 1000));
    expect(screen.getByText("Stays")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(toasts()).toHaveLength(0);
    expect(onClose).toHaveBeenCalledTimes(1);
    act(() => void vi.advanceTimersByTime(10000));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("calls the action and then closes", () => {
    mount();
    const order: string[] = [];
    act(() =>
      api.showToast({
        title: "New message",
        action: { text: "Open", onClick: () => order.push("action") },
        onClose: () => order.push("close"),
      }),
    );
    fireEvent.click(screen.getByRole("button", { name: "Open" }));
    expect(order).toEqual(["action", "close"]);
    expect(toasts()).toHaveLength(0);
  });

  it("stacks toasts with growing ids and shows the variant dot", () => {
    mount();
    act(() => {
      api.showToast({ title: "a", variant: "error", duration: Infinity });
      api.showToast({ title: "b", variant: "success", duration: Infinity });
    });
    expect(toasts().map((t) => t.getAttribute("data-variant"))).toEqual(["error", "success"]);
    expect(toasts()[0].querySelector(".bg-red")).not.toBeNull();
  });

  it("takes toasts from the window event while mounted; one raised before any provider waits for it", () => {
    dispatchToast({ title: "early", duration: Infinity });
    expect(toasts()).toHaveLength(0);
    mount();
    expect(screen.getByText("early")).toBeInTheDocument();
    act(() => dispatchToast({ title: "from afar", description: "outside the tree" }));
    expect(screen.getByText("from afar")).toBeInTheDocument();
    expect(screen.getByText("outside the tree")).toBeInTheDocument();
    // Shown once: it no longer waits once a provider has taken it.
    cleanup();
    mount();
    expect(screen.queryByText("early")).toBeNull();
  });

  it("reaches the mounted provider from the plain functions", () => {
    mount();
    act(() => showToast({ title: "plain", duration: Infinity }));
    expect(screen.getByText("plain")).toBeInTheDocument();
  });
});

describe("global dialog", () => {
  const naming = (over: Partial<DialogParams> = {}): DialogParams & { onPrimary: ReturnType<typeof vi.fn>; onSecondary: ReturnType<typeof vi.fn> } => {
    const onPrimary = vi.fn();
    const onSecondary = vi.fn();
    return {
      variant: "creation",
      title: "New folder",
      secondaryInput: "Description",
      primaryButton: { text: "create folder", onClick: onPrimary },
      secondaryButton: { text: "cancel", onClick: onSecondary },
      ...over,
      onPrimary,
      onSecondary,
    };
  };

  it("Enter in the second field submits both texts, then closes", () => {
    mount();
    const p = naming();
    act(() => api.openDialog(p));
    const [first, second] = screen.getAllByRole("textbox") as HTMLInputElement[];
    expect(first.placeholder).toBe("Enter something...");
    expect(second.placeholder).toBe("Description");
    fireEvent.change(first, { target: { value: "Plans" } });
    fireEvent.change(second, { target: { value: "Q3" } });
    fireEvent.keyDown(second, { key: "Enter" });
    expect(p.onPrimary).toHaveBeenCalledWith({ primaryValue: "Plans", secondaryValue: "Q3" });
    expect(p.onSecondary).not.toHaveBeenCalled();
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("Escape closes without calling either button", () => {
    mount();
    const p = naming();
    act(() => api.openDialog(p));
    fireEvent.keyDown(screen.getByRole("dialog"), { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(p.onPrimary).not.toHaveBeenCalled();
    expect(p.onSecondary).not.toHaveBeenCalled();
  });

  it("starts from initialValue and clears the fields on close", () => {
    mount();
    act(() => api.openDialog(naming({ initialValue: "Draft" })));
    expect((screen.getAllByRole("textbox")[0] as HTMLInputElement).value).toBe("Draft");
    fireEvent.click(screen.getByRole("button", { name: "cancel" }));
    act(() => api.openDialog(naming()));
    expect((screen.getAllByRole("textbox")[0] as HTMLInputElement).value).toBe("");
  });

  it("shows the confirmation form with no fields and no close cross", () => {
    mount();
    const onClick = vi.fn();
    act(() => openDialog({ title: "Delete task?", body: "This cannot be undone", primaryButton: { text: "delete", variant: "cancel", onClick } }));
    const dialog = screen.getByRole("dialog");
    expect(dialog.id).toBe("theme-dialog");
    expect(screen.queryByRole("textbox")).toBeNull();
    expect(screen.queryByRole("button", { name: "Close" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "delete" }));
    expect(onClick).toHaveBeenCalledWith({ primaryValue: "", secondaryValue: "" });
  });

  it("replaces the contents when opened again while open", () => {
    mount();
    act(() => api.openDialog({ title: "First", primaryButton: { text: "ok" } }));
    act(() => api.openDialog({ title: "Second", primaryButton: { text: "ok" } }));
    expect(screen.getAllByRole("dialog")).toHaveLength(1);
    expect(screen.getByText("Second")).toBeInTheDocument();
  });

  it("useDialog outside the provider throws", () => {
    const spy = vi.spyOn(console, "error").mockImplementation(() => {});
    expect(() => render(<Grab />)).toThrow("useDialog must be used within a ThemeProvider");
    spy.mockRestore();
  });
});

describe("useClipboard", () => {
  let copy: ReturnType<typeof useClipboard>["copyToClipboard"];
  function GrabClipboard() {
    copy = useClipboard().copyToClipboard;
    return null;
  }
  const setClipboard = (value: unknown) =>
    Object.defineProperty(navigator, "clipboard", { value, configurable: true, writable: true });
  afterEach(() => setClipboard(undefined));

  it.each([
    ["no clipboard", undefined, "Clipboard Error", "Cannot access clipboard features in this browser or context."],
    ["a working clipboard", { writeText: vi.fn(async () => {}) }, "Invite link copied", "Successfully copied to clipboard"],
    [
      "a failing clipboard",
      { writeText: vi.fn(async () => Promise.reject(new Error("denied"))) },
      "Error copying Invite link",
      "Could not copy to clipboard. Please try again or copy manually.",
    ],
  ])("with %s shows the right toast", async (_label, clipboard, title, description) => {
    setClipboard(clipboard);
    render(<ThemeProvider><GrabClipboard /></ThemeProvider>);
    await act(() => copy("https://x.test/a", "Invite link"));
    expect(screen.getByText(title)).toBeInTheDocument();
    expect(screen.getByText(description)).toBeInTheDocument();
    if (clipboard) expect(clipboard.writeText).toHaveBeenCalledWith("https://x.test/a");
  });

  it("names the thing copied Link by default", async () => {
    setClipboard({ writeText: async () => {} });
    render(<ThemeProvider><GrabClipboard /></ThemeProvider>);
    await act(() => copy("x"));
    expect(screen.getByText("Link copied")).toBeInTheDocument();
  });
});
