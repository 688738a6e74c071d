import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createVersionSession, IDLE_MS, MAX_SESSION_MS, sendPartingVersion, type VersionVariables } from './use-version-snapshots';

const MIN = 60_000;

function setup() {
  let body = 'v0';
  const written: VersionVariables[] = [];
  const parted: VersionVariables[] = [];
  const s = createVersionSession('doc1', {
    content: () => body,
    write: async (v) => {
      written.push(v);
    },
    part: (v) => parted.push(v),
    now: () => Date.now(),
  });
  /** Types once a minute for `minutes` minutes, changing the body each time. */
  const typeFor = (minutes: number) => {
    for (let m = 0; m <= minutes; m++) {
      body = `v${Date.now()}`;
      s.edited();
      if (m < minutes) vi.advanceTimersByTime(MIN);
    }
  };
  return { s, written, parted, typeFor, setBody: (b: string) => (body = b) };
}

describe('version sessions', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('11 minutes of typing then a pause writes one version, 3 idle minutes after the last keystroke', () => {
    const { written, typeFor } = setup();
    typeFor(11);
    vi.advanceTimersByTime(IDLE_MS - 1);
    expect(written).toHaveLength(0);
    vi.advanceTimersByTime(1);
    expect(written).toHaveLength(1);
    expect(written[0]).toMatchObject({ document: 'doc1', kind: 'edit' });
  });

  it('13 minutes of typing writes at the first keystroke after minute 12, and again after the pause', () => {
    const { written, typeFor } = setup();
    typeFor(13);
    expect(written).toHaveLength(1);
    vi.advanceTimersByTime(IDLE_MS);
    expect(written).toHaveLength(2);
    expect(written[0].content).not.toBe(written[1].content);
    expect(MAX_SESSION_MS).toBe(12 * MIN);
  });

  it('a session whose body equals the last one written writes nothing', () => {
    const { s, written, setBody } = setup();
    setBody('same');
    s.edited();
    vi.advanceTimersByTime(IDLE_MS);
    s.edited();
    vi.advanceTimersByTime(IDLE_MS);
    expect(written.map((v) => v.content)).toEqual(['same']);
  });

  it('the AI flag makes the next version kind ai, once', async () => {
    const { s, written, setBody } = setup();
    s.edited();
    s.markAi();
    await s.flush();
    setBody('later');
    s.edited();
    await s.flush();
    expect(written.map((v) => v.kind)).toEqual(['ai', 'edit']);
  });

  it('flush writes only an open session', async () => {
    const { s, written } = setup();
    await s.flush();
    expect(written).toHaveLength(0);
    s.edited();
    await s.flush();
    expect(written).toHaveLength(1);
    expect(s.pending()).toBe(false);
  });

  it('leaving sends the open session through the parting path only', () => {
    const { s, written, parted } = setup();
    s.leave();
    expect(parted).toHaveLength(0);
    s.edited();
    s.leave();
    vi.advanceTimersByTime(IDLE_MS);
    expect(parted).toHaveLength(1);
    expect(written).toHaveLength(0);
  });
});

describe('the parting request', () => {
  afterEach(() => vi.unstubAllGlobals());

  it.each([
    ['a small body outlives the page', 100, true],
    ['a 70000-byte body goes without keepalive', 70000, false],
  ])('%s', (_name, size, keepalive) => {
    const fetchMock = vi.fn(() => Promise.resolve(new Response('{}')));
    vi.stubGlobal('fetch', fetchMock);
    sendPartingVersion({ document: 'doc1', content: 'x'.repeat(size), kind: 'edit' }, 'https://api.test/');
    expect(fetchMock).toHaveBeenCalledTimes(1);
    const [url, init] = fetchMock.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe('https://api.test/');
    expect(init).toMatchObject({ method: 'POST', credentials: 'include', keepalive });
    expect((init.headers as Record<string, string>)['Content-Type']).toBe('application/json');
    const sent = JSON.parse(init.body as string);
    expect(sent.query).toContain('setDocumentVersion');
    expect(sent.variables).toEqual({ document: 'doc1', content: 'x'.repeat(size), kind: 'edit' });
  });

  it('sends nothing without an API address', () => {
    const fetchMock = vi.fn();
    vi.stubGlobal('fetch', fetchMock);
    sendPartingVersion({ document: 'd', content: '[]', kind: 'edit' }, '');
    expect(fetchMock).not.toHaveBeenCalled();
  });
});
