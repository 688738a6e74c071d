import "../../utils/i18n";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { ThemeProvider } from "../theme/ThemeProvider";
import { dispatchToast } from "./dialog-context";
import { openDialog, showToast } from "./global-service";

// Each part's code is held back until the test lets it through, like a slow network.
const parts = vi.hoisted(() => {
  const gate = () => {
    let open!: () => void;
    const opened = new Promise<void>((resolve) => (open = resolve));
    return { opened, open, requested: false };
  };
  return { toasts: gate(), dialog: gate() };
});
vi.mock("./Toasts", async (importOriginal) => {
  parts.toasts.requested = true;
  await parts.toasts.opened;
  return importOriginal();
});
vi.mock("./GlobalDialog", async (importOriginal) => {
  parts.dialog.requested = true;
  await parts.dialog.opened;
  return importOriginal();
});

// The parts load once per page, so these steps run in order against one module state.
describe("the theme's lazily loaded dialog and toasts", () => {
  it("are not fetched for the first render, only once the page is idle", async () => {
    render(<ThemeProvider><p>page</p></ThemeProvider>);
    expect(screen.getByText("page")).toBeInTheDocument();
    expect(parts.toasts.requested).toBe(false);
    expect(parts.dialog.requested).toBe(false);
    await waitFor(() => expect(parts.toasts.requested && parts.dialog.requested).toBe(true));
  });

  it("shows toasts raised before their code arrived, in order, once it has", async () => {
    render(<ThemeProvider><p>page</p></ThemeProvider>);
    act(() => {
      dispatchToast({ title: "from the page event", duration: Infinity });
      showToast({ title: "from the service", duration: Infinity });
    });
    await new Promise((r) => setTimeout(r, 20));
    expect(screen.queryAllByTestId("toast")).toHaveLength(0);

    await act(async () => parts.toasts.open());
    await waitFor(() => expect(screen.getAllByTestId("toast")).toHaveLength(2));
    expect(screen.getAllByTestId("toast").map((t) => t.textContent)).toEqual(["from the page event", "from the service"]);
  });

  it("opens a dialog asked for before its code arrived, and its buttons work", async () => {
    render(<ThemeProvider><p>page</p></ThemeProvider>);
    const onClick = vi.fn();
    act(() => openDialog({ title: "Delete task?", primaryButton: { text: "delete", onClick } }));
    await new Promise((r) => setTimeout(r, 20));
    expect(screen.queryByRole("dialog")).toBeNull();

    await act(async () => parts.dialog.open());
    expect(await screen.findByRole("dialog")).toHaveTextContent("Delete task?");
    fireEvent.click(screen.getByRole("button", { name: "delete" }));
    expect(onClick).toHaveBeenCalledWith({ primaryValue: "", secondaryValue: "" });
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("once arrived, a new provider shows a toast at once", () => {
    render(<ThemeProvider><p>page</p></ThemeProvider>);
    act(() => dispatchToast({ title: "instant", duration: Infinity }));
    expect(screen.getByText("instant")).toBeInTheDocument();
  });
});
