import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakeServer, watchSignedInPage, wrapper } from '../../../hooks/users/workspace-fixture';
import { event } from '../../../hooks/events/event-fixture';
import { useDashboardStore } from '../../stores/dashboard-state';
import { MarkdownEnhanced } from './MarkdownEnhanced';
import { classifyLink, parseInternalLink } from './utils/links';
import { extractMediaUrls } from './utils/media';
import { formatDeadline, formatEventTime } from './utils/format';

watchSignedInPage();

const SPACE = '5eed00000000000000000001';
const ORIGIN = window.location.origin;

function draw(markdown: string) {
  const server = fakeServer({ getProjects: () => [], getUsers: () => [] });
  const Wrapper = wrapper(server, '/overview');
  const view = render(
    <Wrapper>
      <MarkdownEnhanced markdown={markdown} />
    </Wrapper>,
  );
  return { server, root: view.container.querySelector('[data-testid="markdown"]') as HTMLElement };
}

describe('links of an answer', () => {
  afterEach(() => vi.unstubAllEnvs());

  it.each([
    ['/x/docs/d/doc1', { kind: 'doc', id: 'doc1' }],
    ['?t=task1', { kind: 'task', id: 'task1' }],
    [`/${SPACE}/tasks?f=file1`, { kind: 'file', id: 'file1' }],
    [`${ORIGIN}/?e=ev1`, { kind: 'event', id: 'ev1' }],
    ['/share/media/file2', { kind: 'file', id: 'file2' }],
    ['/meetingroom/room1', { kind: 'meeting', id: 'room1' }],
    [`/${SPACE}/docs`, { kind: 'space', id: SPACE }],
    ['/chats/abc', undefined],
    ['http://[bad', undefined],
  ])('%s parses as %j', (href, expected) => {
    expect(parseInternalLink(href, ORIGIN)).toEqual(expected);
  });

  it.each([
    ['/x/docs/d/doc1', 'internal'],
    ['?t=task1', 'internal'],
    [`${ORIGIN}/${SPACE}`, 'internal'],
    ['https://example.com/a', 'external'],
    ['http://example.com/a', 'external'],
    ['mailto:dana@example.test', 'mail'],
    ['javascript:alert(1)', 'text'],
    [' JaVaScRiPt:alert(1)', 'text'],
    ['data:text/html,<script>alert(1)</script>', 'text'],
    ['vbscript:msgbox(1)', 'text'],
    ['ftp://example.com/file', 'text'],
    ['tel:+100', 'text'],
    // Resolved against the page, these name another host: they are other sites, never this client's routes.
    ['//evil.example/x', 'external'],
    ['/\\evil.example/x', 'external'],
    ['', 'text'],
  ])('%s is followed as %s', (href, kind) => {
    expect(classifyLink(href, ORIGIN).kind).toBe(kind);
  });

  it('a production address that names an item opens inside this client; other production pages are external', () => {
    vi.stubEnv('VITE_WEB_DOMAIN', 'tessarune.example');
    expect(classifyLink(`https://acme.tessarune.example/${SPACE}/docs/d/doc1`, ORIGIN)).toEqual({
      kind: 'internal',
      path: `/${SPACE}/docs/d/doc1`,
      link: { kind: 'doc', id: 'doc1' },
    });
    expect(classifyLink('https://tessarune.example/pricing', ORIGIN).kind).toBe('external');
    expect(classifyLink('https://tessarune.example.evil.test/?t=1', ORIGIN).kind).toBe('external');
  });
});

describe('rendering hostile markdown', () => {
  it.each([
    ['a script tag', 'Hi <script>window.__pwned = 1</script> there'],
    ['an image with a handler', 'Look <img src="x" onerror="window.__pwned = 1"> here'],
    ['an iframe', '<iframe src="https://evil.example"></iframe>'],
    ['a raw link with a script address', '<a href="javascript:window.__pwned=1">click</a>'],
  ])('%s draws no element of its own', (_name, markdown) => {
    const { root } = draw(markdown);
    expect(root.querySelector('script, iframe, [onerror], a[href^="javascript"]')).toBeNull();
    expect(root.querySelectorAll('img')).toHaveLength(0);
    expect((window as unknown as { __pwned?: number }).__pwned).toBeUndefined();
  });

  it.each([
    ['[click](javascript:alert(1))', 'click'],
    ['[click](data:text/html;base64,PHNjcmlwdD4=)', 'click'],
    ['[click](vbscript:msgbox)', 'click'],
  ])('%s is shown as text, not a link', (markdown, text) => {
    const { root } = draw(markdown);
    expect(root.querySelector('a')).toBeNull();
    expect(screen.getByTestId('link-as-text')).toHaveTextContent(text);
  });

  it('an external link opens in a new browsing context without access to this page; a mail address is a plain link', () => {
    const { root } = draw('[site](https://example.com/page) and [mail](mailto:dana@example.test)');
    const site = root.querySelector('a[data-link="external"]')!;
    expect(site.getAttribute('target')).toBe('_blank');
    expect(site.getAttribute('rel')).toContain('noopener');
    expect(root.querySelector('a[data-link="mail"]')!.getAttribute('href')).toBe('mailto:dana@example.test');
  });

  it('a click on a task link opens the task dialog; a doc link navigates inside the client', async () => {
    const { server, root } = draw(`[Fix](?t=task1) and [Spec](/${SPACE}/docs/d/doc1)`);
    await userEvent.click(root.querySelector('a[data-link-kind="task"]')!);
    expect(useDashboardStore.getState().modal).toEqual({ type: 'task', file: { id: 'task1' } });
    await userEvent.click(root.querySelector('a[data-link-kind="doc"]')!);
    expect(server.location.pathname).toBe(`/${SPACE}/docs/d/doc1`);
  });

  it("a meeting card's Join opens the room in a window of its own and leaves this page where it is", async () => {
    const server = fakeServer({
      getProjects: () => [],
      getUsers: () => [],
      getEvent: () => event('ev1', Date.now() + 3_600_000, 3_600_000, { meet: { __typename: 'Meetingroom', id: 'room1' } }),
    });
    const Wrapper = wrapper(server, '/overview');
    const { container } = render(
      <Wrapper>
        <MarkdownEnhanced markdown="[Roadmap](/meetingroom/room1)" />
      </Wrapper>,
    );
    const opened = vi.spyOn(window, 'open').mockReturnValue(null);
    await userEvent.hover(container.querySelector('a[data-link-kind="meeting"]')!);
    await userEvent.click(await screen.findByRole('button', { name: 'Join' }));
    expect(opened).toHaveBeenCalledWith(`${ORIGIN}/meetingroom/room1`, '_blank', undefined);
    expect(server.location.pathname).toBe('/overview');
    opened.mockRestore();
  });

  it('a huge table renders every row', () => {
    const rows = Array.from({ length: 1500 }, (_, i) => `| ${i} | ${'x'.repeat(40)} | <b>${i}</b> |`);
    const { root } = draw(['| n | text | html |', '|---|---|---|', ...rows].join('\n'));
    expect(root.querySelectorAll('tbody tr')).toHaveLength(1500);
    expect(root.querySelector('b')).toBeNull();
  });

  it('the same image twice and a third image show a carousel of two, and no images in the text', () => {
    const md = '![a](https://img.example/a.png)\n\ntext ![b](https://img.example/b.png)\n\n![a again]( https://img.example/a.png )';
    expect(extractMediaUrls(md)).toEqual([
      { src: 'https://img.example/a.png', alt: 'a' },
      { src: 'https://img.example/b.png', alt: 'b' },
    ]);
    const { root } = draw(md);
    expect(root.querySelectorAll('[data-testid="media-carousel"] img')).toHaveLength(2);
    expect(root.querySelectorAll('[data-testid="ai-image"]')).toHaveLength(0);
  });

  it('one image is drawn in place, without a paragraph around it', () => {
    const { root } = draw('![chart](https://img.example/c.png)');
    expect(root.querySelector('[data-testid="ai-image"] img')!.getAttribute('src')).toBe('https://img.example/c.png');
    expect(root.querySelector('p')).toBeNull();
  });

  it('a single line break in an answer is a line break on screen; a blank line starts a paragraph', () => {
    const { root } = draw('First line\nsecond line\n\nNew paragraph');
    const paragraphs = root.querySelectorAll('p');
    expect(paragraphs).toHaveLength(2);
    expect(paragraphs[0].querySelector('br')).not.toBeNull();
    expect(paragraphs[0].innerHTML.split('<br>').map((line) => line.trim())).toEqual(['First line', 'second line']);
  });

  it('the GitHub extensions: strike-through, task lists and autolinks', () => {
    const { root } = draw('~~gone~~\n\n- [x] done\n\nsee https://example.com');
    expect(root.querySelector('del')).toHaveTextContent('gone');
    expect(root.querySelector('input[type="checkbox"]')).not.toBeNull();
    expect(root.querySelector('a[data-link="external"]')).toHaveTextContent('https://example.com');
  });
});

describe('formatters', () => {
  const now = new Date(2026, 5, 10, 12, 0);
  it.each([
    [undefined, undefined],
    ['not a date', undefined],
    [new Date(2026, 5, 10, 18, 0), 'Today'],
    [new Date(2026, 5, 10, 9, 0), 'Overdue'],
    [new Date(2026, 5, 11, 10, 0), 'Tomorrow'],
    [new Date(2026, 5, 20, 10, 0), 'Jun 20'],
  ])('deadline %s reads %s', (date, expected) => {
    expect(formatDeadline(date as Date | undefined, now)).toBe(expected);
  });

  it.each([
    [new Date(2026, 5, 9, 23, 0), new Date(2026, 5, 10, 0, 30), 'Yesterday · 23:00 – 00:30'],
    [new Date(2026, 5, 10, 9, 5), new Date(2026, 5, 10, 10, 0), 'Today · 09:05 – 10:00'],
    [new Date(2026, 5, 11, 9, 0), new Date(2026, 5, 11, 10, 0), 'Tomorrow · 09:00 – 10:00'],
    [new Date(2026, 5, 15, 14, 0), new Date(2026, 5, 15, 15, 0), 'Mon, Jun 15 · 14:00 – 15:00'],
  ])('an event from %s to %s reads %s', (start, end, expected) => {
    expect(formatEventTime(start, end, now)).toBe(expected);
  });
});
