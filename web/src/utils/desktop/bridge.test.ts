// The wrapper over the shell's own page-side client, held to the wire examples that the shell's
// tests read too. A fake shell stands on the far side of the client and sees the exact texts.
import examples from '../../../../shell/bridge/wire-examples.json';
import clientSource from '../../../../shell/bridge/js/client.js?raw';
import {
  closeResource,
  expectBytes,
  expectResourceId,
  invoke,
  isDesktopShell,
  listen,
  ShellError,
  withResource,
  type ShellEvent,
} from './bridge';

// Commands outside the typed table still travel the same way.
const invokeAny = invoke as unknown as (command: string, args?: object) => Promise<unknown>;
const listenAny = listen as unknown as (
  event: string,
  callback: (e: ShellEvent<unknown>) => void,
  options?: { target?: string },
) => Promise<() => Promise<void>>;

const REQUEST = 'tessarune-bridge:request';
const REPLY = 'tessarune-bridge:reply';
const EVENT = 'tessarune-bridge:event';

function bytesOf(b64: string): Uint8Array {
  return Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
}

// Example arguments as a page passes them: bytes as Uint8Array.
function pageValue(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(pageValue);
  if (value !== null && typeof value === 'object') {
    const entries = Object.entries(value);
    if (entries.length === 1 && entries[0][0] === '$b64') return bytesOf(entries[0][1] as string);
    return Object.fromEntries(entries.map(([k, v]) => [k, pageValue(v)]));
  }
  return value;
}

// The page's client numbers its own requests; the examples carry ids of their own.
function withId(text: string, id: number): string {
  const lead = /^\{"id":(?:\d+|null),/;
  expect(text).toMatch(lead);
  return text.replace(lead, `{"id":${id},`);
}

interface Request {
  id: number;
  cmd: string;
  args: Record<string, unknown>;
}

class FakeShell {
  texts: string[] = [];
  answer: (request: Request) => string | undefined = (r) => JSON.stringify({ id: r.id, ok: true, value: null });

  private readonly onRequest = (e: Event) => {
    const text = (e as CustomEvent<string>).detail;
    this.texts.push(text);
    const reply = this.answer(JSON.parse(text) as Request);
    if (reply !== undefined) queueMicrotask(() => this.reply(reply));
  };

  constructor() {
    document.addEventListener(REQUEST, this.onRequest);
  }

  stop() {
    document.removeEventListener(REQUEST, this.onRequest);
  }

  get last(): Request {
    return JSON.parse(this.texts[this.texts.length - 1]) as Request;
  }

  reply(text: string) {
    document.dispatchEvent(new CustomEvent(REPLY, { detail: text }));
  }

  push(text: string) {
    document.dispatchEvent(new CustomEvent(EVENT, { detail: text }));
  }
}

describe('outside the shell', () => {
  it('is not detected and every call fails with a shell error', async () => {
    expect(isDesktopShell()).toBe(false);
    await expect(invoke('window.get_all_windows')).rejects.toThrow(ShellError);
    await expect(listen('window-created', () => undefined)).rejects.toThrow(ShellError);
  });
});

describe('inside the shell', () => {
  let shell: FakeShell;

  beforeAll(() => {
    new Function(clientSource)();
  });
  beforeEach(() => {
    shell = new FakeShell();
  });
  afterEach(() => {
    shell.stop();
  });

  it('detects the shell by its client', () => {
    expect(isDesktopShell()).toBe(true);
  });

  it.each(examples.requests)('sends "$name" exactly as the shell reads it', async (ex) => {
    await expect(invokeAny(ex.command, pageValue(ex.args) as object)).resolves.toBeNull();
    expect(shell.texts).toHaveLength(1);
    expect(shell.texts[0]).toBe(withId(ex.text, shell.last.id));
  });

  it.each(examples.replies.filter((r) => r.id !== null))('reads the reply "$name"', async (ex) => {
    shell.answer = (r) => withId(ex.text, r.id);
    const result = invoke('window.get_all_windows');
    if (ex.ok) {
      await expect(result).resolves.toEqual('bytes' in ex ? Uint8Array.from(ex.bytes!) : ex.value);
    } else {
      await expect(result).rejects.toThrow(new ShellError(ex.error!));
      await expect(result).rejects.toBeInstanceOf(ShellError);
    }
  });

  it('ignores a reply without an id and still takes the right one', async () => {
    const unreadable = examples.replies.find((r) => r.id === null)!;
    shell.answer = (r) => {
      queueMicrotask(() => shell.reply(JSON.stringify({ id: r.id, ok: true, value: [{ label: 'main' }] })));
      return unreadable.text;
    };
    await expect(invoke('window.get_all_windows')).resolves.toEqual([{ label: 'main' }]);
  });

  it.each(examples.events)('delivers the event "$name" and stops listening', async (ex) => {
    const listenerId = 41;
    shell.answer = (r) => JSON.stringify({ id: r.id, ok: true, value: r.cmd === 'event.listen' ? listenerId : null });
    const got: ShellEvent<unknown>[] = [];
    const stop = await listenAny(ex.event, (e) => got.push(e), ex.target === null ? {} : { target: ex.target });
    expect(shell.last).toMatchObject({
      cmd: 'event.listen',
      args: ex.target === null ? { event: ex.event } : { event: ex.event, target: ex.target },
    });
    if (ex.target !== null) shell.push(JSON.stringify({ ...JSON.parse(ex.text), target: 'meeting-other' }));

    shell.push(ex.text);
    const payload =
      'payload_bytes' in ex
        ? { ...(ex.payload as object), ...Object.fromEntries(Object.entries(ex.payload_bytes!).map(([k, v]) => [k, Uint8Array.from(v)])) }
        : ex.payload;
    expect(got).toEqual([{ event: ex.event, target: ex.target, payload }]);

    await stop();
    expect(shell.last).toMatchObject({ cmd: 'event.unlisten', args: { event: ex.event, id: listenerId } });
    shell.push(ex.text);
    expect(got).toHaveLength(1);
  });

  it.each(examples.bytes)('carries the bytes $bytes as "$b64" both ways', async ({ bytes, b64 }) => {
    shell.answer = (r) => JSON.stringify({ id: r.id, ok: true, value: { $b64: b64 } });
    const value = await invoke('image.new', { rgba: Uint8Array.from(bytes), width: 1, height: 1 });
    expect(shell.last.args.rgba).toEqual({ $b64: b64 });
    expect(expectBytes(value)).toEqual(Uint8Array.from(bytes));
  });

  it.each(examples.invalid_b64)('refuses %j as bytes', async (bad) => {
    shell.answer = (r) => JSON.stringify({ id: r.id, ok: true, value: { $b64: bad } });
    const value = await invokeAny('image.rgba', { rid: 1 });
    expect(() => expectBytes(value)).toThrow(ShellError);
  });

  it('reads a resource id and frees it after use, also when the use fails', async () => {
    const ridReply = examples.replies.find((r) => r.name === 'a resource id')!;
    shell.answer = (r) => (r.cmd === 'resources.close' ? JSON.stringify({ id: r.id, ok: true, value: null }) : withId(ridReply.text, r.id));
    const rid = expectResourceId(await invokeAny('app.default_window_icon'));
    expect(rid).toBe(1);

    await expect(withResource(rid, async (r) => `used ${r}`)).resolves.toBe('used 1');
    await expect(
      withResource(rid, async () => {
        throw new Error('drawing failed');
      }),
    ).rejects.toThrow('drawing failed');
    const closes = shell.texts.filter((t) => (JSON.parse(t) as Request).cmd === 'resources.close');
    expect(closes.map((t) => JSON.parse(t) as Request).map((r) => r.args)).toEqual([{ rid: 1 }, { rid: 1 }]);
  });

  it('reports a failed free, but not over the result of the use', async () => {
    const unknown = examples.calls.find((c) => c.name === 'resources.close of an unknown id')!;
    shell.answer = (r) => {
      expect(JSON.stringify(r)).toBe(withId(unknown.request, r.id));
      return withId(unknown.reply, r.id);
    };
    await expect(closeResource(7)).rejects.toThrow(new ShellError('Resource 7 not found'));
    await expect(withResource(7, async () => 'kept')).resolves.toBe('kept');
  });

  it.each([
    [1, true],
    [0xffffffff, true],
    [0, false],
    [-1, false],
    [1.5, false],
    [2 ** 32, false],
    ['1', false],
    [null, false],
  ])('takes %j as a resource id: %s', (value, ok) => {
    if (ok) expect(expectResourceId(value)).toBe(value);
    else expect(() => expectResourceId(value)).toThrow(ShellError);
  });
});
