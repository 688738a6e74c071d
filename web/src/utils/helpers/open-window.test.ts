import examples from '../../../../shell/bridge/wire-examples.json';
import { openWindow } from './open-window';

// A stand-in for the shell's page-side client: it resolves with values and rejects with message
// texts the way the real client does, taking both from the shared wire examples.
interface Call {
  command: string;
  args: Record<string, unknown>;
}
type Handler = (args: Record<string, unknown>) => unknown;
interface Listener {
  event: string;
  target?: string;
  callback: (message: { event: string; target: string | null; payload: unknown }) => void;
}

const reply = (name: string) => examples.replies.find((r) => r.name === name)!;
const event = (name: string) => examples.events.find((e) => e.name === name)!;
const request = (name: string) => examples.requests.find((r) => r.name === name)!;
const call = (name: string) => examples.calls.find((c) => c.name === name)!;
const replyOf = (text: string) => JSON.parse(text) as { ok: boolean; value?: unknown; error?: string };
const refusal = (command: string) => `Command ${command} not allowed by ACL`;

function installShell(handlers: Record<string, Handler>) {
  const calls: Call[] = [];
  const listeners: Listener[] = [];
  const invoke = async (command: string, args: Record<string, unknown> = {}) => {
    calls.push({ command, args });
    const handler = handlers[command];
    if (!handler) throw `Command ${command} not found`;
    return handler(args);
  };
  const fake = {
    invoke,
    async listen(name: string, callback: Listener['callback'], options: { target?: string } = {}) {
      await invoke('event.listen', options.target === undefined ? { event: name } : { event: name, target: options.target });
      const entry = { event: name, target: options.target, callback };
      listeners.push(entry);
      return async () => {
        listeners.splice(listeners.indexOf(entry), 1);
        await invoke('event.unlisten', { event: name, id: 1 });
      };
    },
  };
  Object.defineProperty(window, '__TESSARUNE__', { value: fake, configurable: true });
  return {
    calls,
    listeners,
    commands: () => calls.map((c) => c.command),
    push(text: string) {
      const message = JSON.parse(text) as { event: string; target: string | null; payload: unknown };
      for (const l of [...listeners]) {
        if (l.event === message.event && (l.target === undefined || l.target === message.target)) l.callback(message);
      }
    },
  };
}

const meeting = { url: 'https://acme.tessarune.com/meetingroom/R42', mode: 'desktop-window', label: 'meeting-R42', title: 'Meeting' } as const;
const ok = () => null;
const listenOk = () => 1;

let info: ReturnType<typeof vi.spyOn>;
let warn: ReturnType<typeof vi.spyOn>;
let error: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  info = vi.spyOn(console, 'info').mockImplementation(() => undefined);
  warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  delete (window as unknown as Record<string, unknown>).__TESSARUNE__;
  vi.restoreAllMocks();
});

describe('inside the shell', () => {
  it('shows and focuses the window of an open meeting instead of opening another', async () => {
    const shell = installShell({
      'window.get_all_windows': () => reply('a value').value,
      'window.show': ok,
      'window.set_focus': ok,
    });
    expect(openWindow(meeting)).toBeUndefined();
    await vi.waitFor(() => expect(shell.calls).toHaveLength(3));
    expect(shell.calls.slice(1)).toEqual(
      expect.arrayContaining([
        { command: 'window.show', args: { label: 'meeting-R42' } },
        { command: 'window.set_focus', args: { label: 'meeting-R42' } },
      ]),
    );
  });

  it.each([
    ['show', 'window.show', 'window.set_focus'],
    ['focus', 'window.set_focus', 'window.show'],
  ])('still tries the other step when the shell refuses to %s', async (_, refused, other) => {
    const shell = installShell({
      'window.get_all_windows': () => reply('a value').value,
      [refused]: () => {
        throw refusal(refused);
      },
      [other]: ok,
    });
    openWindow(meeting);
    await vi.waitFor(() => expect(warn).toHaveBeenCalledWith(expect.any(String), expect.objectContaining({ message: refusal(refused) })));
    expect(shell.commands()).toContain(other);
    expect(shell.commands()).not.toContain('webview.create_webview_window');
  });

  it.each([
    ['window created, for a target', 'info'],
    ['window error', 'error'],
  ] as const)('creates a missing window, listening first, and stops listening after "%s"', async (name, level) => {
    const shell = installShell({
      'window.get_all_windows': () => [{ label: 'main' }],
      'event.listen': listenOk,
      'event.unlisten': ok,
      'webview.create_webview_window': ok,
    });
    openWindow(meeting);
    await vi.waitFor(() => expect(shell.commands()).toContain('webview.create_webview_window'));

    const create = shell.calls.find((c) => c.command === 'webview.create_webview_window')!;
    expect(create.args).toEqual(request('open a meeting window').args);
    const before = shell.calls.slice(0, shell.calls.indexOf(create));
    expect(before.filter((c) => c.command === 'event.listen').map((c) => c.args)).toEqual(
      expect.arrayContaining([
        { event: 'window-created', target: 'meeting-R42' },
        { event: 'window-error', target: 'meeting-R42' },
      ]),
    );
    expect(shell.listeners).toHaveLength(2);

    // An event for another window changes nothing.
    shell.push(event(name).text.replace('"meeting-R42"', '"meeting-S"'));
    expect(shell.listeners).toHaveLength(2);

    shell.push(event(name).text);
    expect(shell.listeners).toHaveLength(0);
    await vi.waitFor(() => expect(shell.commands().filter((c) => c === 'event.unlisten')).toHaveLength(2));
    expect(level === 'info' ? info : error).toHaveBeenCalledWith(expect.stringContaining('meeting-R42'), ...(name === 'window error' ? [event(name).payload] : []));
  });

  it('stops listening when the shell refuses the new window', async () => {
    const shell = installShell({
      'window.get_all_windows': () => [],
      'event.listen': listenOk,
      'event.unlisten': ok,
      'webview.create_webview_window': () => {
        throw refusal('webview.create_webview_window');
      },
    });
    openWindow(meeting);
    await vi.waitFor(() => expect(shell.commands().filter((c) => c === 'event.unlisten')).toHaveLength(2));
    expect(shell.listeners).toHaveLength(0);
    expect(error).toHaveBeenCalledWith(expect.any(String), expect.objectContaining({ message: refusal('webview.create_webview_window') }));
  });

  it('still creates the window when it cannot listen to its events', async () => {
    const shell = installShell({
      'window.get_all_windows': () => [],
      'event.listen': () => {
        throw refusal('event.listen');
      },
      'webview.create_webview_window': ok,
    });
    openWindow(meeting);
    await vi.waitFor(() => expect(shell.commands()).toContain('webview.create_webview_window'));
    expect(warn).toHaveBeenCalled();
  });

  it('opens nothing when the windows cannot be listed', async () => {
    const shell = installShell({
      'window.get_all_windows': () => {
        throw refusal('window.get_all_windows');
      },
    });
    expect(openWindow(meeting)).toBeUndefined();
    await vi.waitFor(() => expect(error).toHaveBeenCalled());
    expect(shell.commands()).toEqual(['window.get_all_windows']);
  });

  it('gives a window without a label the default label', async () => {
    const shell = installShell({
      'window.get_all_windows': () => [],
      'event.listen': listenOk,
      'webview.create_webview_window': ok,
    });
    openWindow({ url: meeting.url, mode: 'desktop-window' });
    await vi.waitFor(() => expect(shell.commands()).toContain('webview.create_webview_window'));
    const create = shell.calls.find((c) => c.command === 'webview.create_webview_window')!;
    expect(create.args.label).toMatch(/^window-\d{13,}-[0-9a-f]+$/);
    expect(create.args.title).toBeUndefined();
  });

  it.each([
    ['open_url: https opens', 'info'],
    ['open_url: mailto opens', 'info'],
    ['open_url: tel is outside the scope', 'error'],
  ])('opens other addresses in the default application: "%s"', async (name, logged) => {
    const example = call(name);
    const { url } = (JSON.parse(example.request) as { args: { url: string } }).args;
    const answer = replyOf(example.reply);
    const shell = installShell({
      'opener.open_url': () => {
        if (!answer.ok) throw answer.error;
        return answer.value;
      },
    });
    expect(openWindow({ url, target: 'ignored', features: 'width=10' })).toBeUndefined();
    await vi.waitFor(() => expect(logged === 'info' ? info : error).toHaveBeenCalled());
    expect(shell.calls).toEqual([{ command: 'opener.open_url', args: { url } }]);
  });
});

describe('in a browser', () => {
  let open: ReturnType<typeof vi.fn>;
  const opened = { name: 'new tab' } as unknown as Window;

  beforeEach(() => {
    open = vi.fn(() => opened);
    vi.spyOn(window, 'open').mockImplementation(open as unknown as typeof window.open);
  });

  it.each([
    ['https://example.org/a?b=1#c', 'https://example.org/a?b=1#c'],
    ['http://example.org', 'http://example.org/'],
    ['mailto:ana@example.org', 'mailto:ana@example.org'],
    ['tel:+4930123456', 'tel:+4930123456'],
    // Same host, other scheme: another origin.
    [window.location.href.replace(/^http:/, 'https:'), window.location.href.replace(/^http:/, 'https:')],
  ])('opens %s of another origin in a new tab without a handle on this page', (url, href) => {
    expect(openWindow({ url })).toBe(opened);
    expect(open).toHaveBeenCalledWith(href, '_blank', 'noopener');
  });

  it.each([
    ['/meetingroom/R42', undefined, undefined],
    [`${window.location.origin}/meetingroom/R42`, 'meet', 'width=800,height=600'],
  ])('opens %s of this origin and hands the new window back', (url, target, features) => {
    expect(openWindow({ url, target, features })).toBe(opened);
    expect(open).toHaveBeenCalledWith(`${window.location.origin}/meetingroom/R42`, target ?? '_blank', features);
  });

  it('passes target and features, adding noopener for another origin, and ignores the desktop-window mode', () => {
    expect(openWindow({ ...meeting, target: 'meet', features: 'width=800,height=600' })).toBe(opened);
    expect(open).toHaveBeenCalledWith(meeting.url, 'meet', 'width=800,height=600,noopener');
  });

  it.each([
    'javascript:alert(document.cookie)',
    ' JavaScript:alert(1)',
    'java\tscript:alert(1)',
    'data:text/html,<script>alert(1)</script>',
    'file:///etc/passwd',
    'blob:https://acme.tessarune.com/0b7c2a4e',
    'vbscript:msgbox(1)',
    'http://[::1',
  ])('never opens %j', (url) => {
    expect(openWindow({ url })).toBeNull();
    expect(open).not.toHaveBeenCalled();
  });

  it('returns null when the browser blocks or fails', () => {
    open.mockReturnValueOnce(null);
    expect(openWindow({ url: 'https://example.org' })).toBeNull();
    open.mockImplementationOnce(() => {
      throw new Error('blocked');
    });
    expect(openWindow({ url: 'https://example.org' })).toBeNull();
  });
});
