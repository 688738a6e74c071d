// Typed access to the desktop shell's script bridge. This module is the only place that knows
// how commands, events, bytes and resource ids look on the bridge; everything else in the web
// client calls these functions.

/** What the shell's page-side client puts on the page's global object. */
interface BridgeClient {
  invoke(command: string, args?: object): Promise<unknown>;
  listen(
    event: string,
    callback: (message: { event: string; target: string | null; payload: unknown }) => void,
    options?: { target?: string },
  ): Promise<() => Promise<unknown>>;
}

const GLOBAL = '__TESSARUNE__';

/** A number the shell hands out for an image or tray icon it keeps; freed by `closeResource`. */
export type ResourceId = number;

export interface WindowInfo {
  label: string;
}

/** Commands the web client calls, with their arguments and results. */
export interface ShellCommands {
  'window.get_all_windows': { args: Record<string, never>; result: WindowInfo[] };
  'window.show': { args: { label: string }; result: null };
  'window.set_focus': { args: { label: string }; result: null };
  'window.set_badge_count': { args: { count?: number }; result: null };
  'window.set_overlay_icon': { args: { icon?: ResourceId }; result: null };
  'webview.create_webview_window': {
    args: { label: string; url: string; title?: string; focus?: boolean; visible?: boolean };
    result: null;
  };
  'opener.open_url': { args: { url: string }; result: null };
  'image.new': { args: { rgba: Uint8Array | Uint8ClampedArray; width: number; height: number }; result: ResourceId };
  'image.size': { args: { rid: ResourceId }; result: { width: number; height: number } };
  'image.rgba': { args: { rid: ResourceId }; result: Uint8Array };
  'app.default_window_icon': { args: Record<string, never>; result: ResourceId | null };
  'tray.get_by_id': { args: { id: string }; result: ResourceId | null };
  'tray.set_icon': { args: { rid: ResourceId; icon?: ResourceId }; result: null };
  'tray.set_tooltip': { args: { rid: ResourceId; tooltip?: string }; result: null };
  'resources.close': { args: { rid: ResourceId }; result: null };
}

export type ShellCommand = keyof ShellCommands;

/** Events the web client listens to, with their payloads. */
export interface ShellEvents {
  'window-created': null;
  'window-error': string;
}

export interface ShellEvent<P> {
  event: string;
  /** The window label the event was sent to, or null when it went to every listener. */
  target: string | null;
  payload: P;
}

/** Stops listening; resolves once the shell has dropped the listener. */
export type Unlisten = () => Promise<void>;

/** A failure reported by the shell (its own message) or by the bridge itself. */
export class ShellError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'ShellError';
  }
}

function client(): BridgeClient | undefined {
  if (typeof window === 'undefined') return undefined;
  const candidate = (window as unknown as Record<string, unknown>)[GLOBAL] as Partial<BridgeClient> | undefined;
  if (candidate && typeof candidate.invoke === 'function' && typeof candidate.listen === 'function') {
    return candidate as BridgeClient;
  }
  return undefined;
}

/** True inside the desktop shell. Checked at every call: the shell defines its client before any page script runs. */
export function isDesktopShell(): boolean {
  return client() !== undefined;
}

// The client rejects with the shell's message as a plain string.
function toShellError(reason: unknown): ShellError {
  if (reason instanceof ShellError) return reason;
  return new ShellError(reason instanceof Error ? reason.message : String(reason));
}

function requireClient(): BridgeClient {
  const c = client();
  if (!c) throw new ShellError('The desktop shell is not available');
  return c;
}

/** Calls a shell command. Rejects with a `ShellError` carrying the shell's message. */
export async function invoke<C extends ShellCommand>(
  command: C,
  // Arguments may be left out only by commands that need none.
  ...[args]: {} extends ShellCommands[C]['args'] ? [args?: ShellCommands[C]['args']] : [args: ShellCommands[C]['args']]
): Promise<ShellCommands[C]['result']> {
  try {
    return (await requireClient().invoke(command, args ?? {})) as ShellCommands[C]['result'];
  } catch (reason) {
    throw toShellError(reason);
  }
}

/**
 * Listens to a shell event; with `target`, only to the event sent to that window label.
 * Resolves once the shell has registered the listener.
 */
export async function listen<E extends keyof ShellEvents>(
  event: E,
  callback: (event: ShellEvent<ShellEvents[E]>) => void,
  options: { target?: string } = {},
): Promise<Unlisten> {
  let stop: () => Promise<unknown>;
  try {
    stop = await requireClient().listen(
      event,
      (message) => callback(message as ShellEvent<ShellEvents[E]>),
      options.target === undefined ? {} : { target: options.target },
    );
  } catch (reason) {
    throw toShellError(reason);
  }
  return async () => {
    try {
      await stop();
    } catch (reason) {
      throw toShellError(reason);
    }
  };
}

/** Bytes arrive as a Uint8Array; anything else means the shell sent something unreadable. */
export function expectBytes(value: unknown): Uint8Array {
  if (value instanceof Uint8Array) return value;
  throw new ShellError('The shell sent no readable bytes');
}

/** Resource ids are whole numbers from 1 to 2^32-1. */
export function expectResourceId(value: unknown): ResourceId {
  if (typeof value === 'number' && Number.isInteger(value) && value >= 1 && value <= 0xffffffff) return value;
  throw new ShellError('The shell sent no resource id');
}

/** Frees an image or icon the shell keeps for this page. */
export async function closeResource(rid: ResourceId): Promise<void> {
  await invoke('resources.close', { rid });
}

/**
 * Runs `use` with a resource and frees the resource afterwards, also when `use` fails.
 * A failure to free it does not hide the result of `use`.
 */
export async function withResource<T>(rid: ResourceId, use: (rid: ResourceId) => Promise<T>): Promise<T> {
  try {
    return await use(rid);
  } finally {
    await closeResource(rid).catch(() => undefined);
  }
}
