// The unread total in the desktop shell: the launcher badge, the taskbar overlay and the tray icon with its tooltip.
import { expectBytes, expectResourceId, invoke, isDesktopShell, withResource, type ResourceId, type ShellCommand, type ShellCommands } from "../desktop/bridge";
import { drawOverlay, drawTray } from "./badge-images";

export const TRAY_ID = "main-tray";
export const PRODUCT = "Tessarune";

let lastTotal = 0;
let focusAttached = false;
let generation = 0;
let holders = 0;
/** Set by `clearAppBadge` while the page is on its way out: no recount may paint a total again. */
let leaving = false;

/**
 * Only the page that holds the dashboard's lists knows the whole total; it claims the badge while mounted.
 * Other pages of the program (a meeting window) keep their own favicon and title but leave the badge alone.
 */
export function claimAppBadge(): () => void {
  holders += 1;
  leaving = false;
  let released = false;
  return () => {
    if (released) return;
    released = true;
    holders -= 1;
  };
}

/** The tray's tooltip, the same in every language. */
export const trayTooltip = (total: number): string => (total > 0 ? `${PRODUCT} \u2014 ${total} unread` : PRODUCT);

const STALE = Symbol("a later total took over");
const ignore = (reason: unknown) => {
  if (reason === STALE) throw reason;
};

/** Shows the total in the shell; outside it, or on a page that has not claimed the badge, does nothing. Never fails. */
export async function setAppBadge(total: number): Promise<void> {
  if (holders === 0 || leaving || !isDesktopShell()) return;
  await paint(total);
  if (!focusAttached) {
    focusAttached = true;
    // Coming back to the window repaints with the latest total, never with the one seen when this was attached.
    window.addEventListener("focus", () => void setAppBadge(lastTotal));
  }
}

/**
 * Clears the launcher badge, the overlay and the tray before the workspace is left by loading another page (a
 * session that ends, a sign-out to the website): that page runs no clean-up and the shell keeps what it was last
 * told. Nothing paints a total again until the dashboard claims the badge anew. Never fails.
 */
export async function clearAppBadge(): Promise<void> {
  leaving = true;
  if (!isDesktopShell()) return;
  await paint(0);
}

async function paint(total: number): Promise<void> {
  const mine = ++generation;
  lastTotal = total;
  // Calls are not serialised, so each one talks to the shell only while no later call has begun: whatever order
  // their answers come back in, the latest total is the one left showing.
  const send: Send = async (command, args) => {
    if (mine !== generation) throw STALE;
    return (invoke as unknown as Send)(command, args);
  };
  try {
    await send("window.set_badge_count", total > 0 ? { count: total } : {}).catch(ignore);
    await (total > 0 ? showOverlay(total, send) : send("window.set_overlay_icon", {})).catch(ignore);
    await paintTray(total, send).catch(ignore);
  } catch {
    // A later call has taken over.
  }
}

type Send = <C extends ShellCommand>(command: C, args: ShellCommands[C]["args"]) => Promise<ShellCommands[C]["result"]>;

async function newImage(image: { rgba: Uint8ClampedArray; width: number; height: number }, send: Send): Promise<ResourceId> {
  return expectResourceId(await send("image.new", { rgba: image.rgba, width: image.width, height: image.height }));
}

async function showOverlay(total: number, send: Send): Promise<void> {
  const rid = await newImage(drawOverlay(total), send);
  await withResource(rid, (icon) => send("window.set_overlay_icon", { icon }));
}

async function paintTray(total: number, send: Send): Promise<void> {
  const found = await send("tray.get_by_id", { id: TRAY_ID });
  if (found === null || found === undefined) return;
  await withResource(expectResourceId(found), async (tray) => {
    const own = await send("app.default_window_icon", {});
    if (own === null || own === undefined) return;
    const icon = await withResource(expectResourceId(own), async (rid) => {
      const { width, height } = await send("image.size", { rid });
      return { width, height, rgba: new Uint8ClampedArray(expectBytes(await send("image.rgba", { rid }))) };
    });
    const rid = await newImage(drawTray(total, icon), send);
    await withResource(rid, (image) => send("tray.set_icon", { rid: tray, icon: image }));
    await send("tray.set_tooltip", { rid: tray, tooltip: trayTooltip(total) });
  });
}
