import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import type { Entity, User } from '../../js/types';
import { GET_USER, GET_USERS } from '../../js/graphql/workspace';
import { ALEX, fakeServer, fullUser, ME, user, watchSignedInPage, wrapper } from '../users/workspace-fixture';
import { useDashboardStore } from '../../components/stores/dashboard-state';
import { renderMessageBody } from './use-message-renderer';
import { hasLinkCandidate } from './message-body';

watchSignedInPage();

const dana = user(ME, 'Dana') as User;
const alex = user(ALEX, 'Alex') as User;

async function show(text: string, entities: Entity[] = []) {
  const server = fakeServer({ getUser: () => fullUser(ME, 'Dana'), getUsers: () => [dana, alex], getProjects: () => [], getPrivats: () => [] });
  await Promise.all([GET_USER, GET_USERS].map((query) => server.client.query({ query })));
  const Wrapper = wrapper(server, '/chats');
  return render(<Wrapper>{renderMessageBody(text, entities, hasLinkCandidate(text), [dana, alex])}</Wrapper>);
}

const blocks = (...list: unknown[]) => JSON.stringify(list);
const p = (...content: unknown[]) => ({ type: 'paragraph', content, children: [] });
const t = (text: string, styles = {}) => ({ type: 'text', text, styles });

describe('message bodies', () => {
  it.each<[string, string, (c: HTMLElement) => void]>([
    ['markup in plain text shows as text', '<img src=x onerror=alert(1)>', (c) => {
      expect(c.querySelector('img')).toBeNull();
      expect(c.textContent).toContain('<img src=x onerror=alert(1)>');
    }],
    ['markup beside a link shows as text', '<b>bold</b> https://a.example', (c) => {
      expect(c.querySelector('b')).toBeNull();
      expect(c.textContent).toContain('<b>bold</b>');
      expect(c.querySelectorAll('a')).toHaveLength(1);
    }],
    ['a link opens in a new tab without opener or referrer', 'see https://a.example/x', (c) => {
      const a = c.querySelector('a')!;
      expect(a.getAttribute('href')).toBe('https://a.example/x');
      expect(a.getAttribute('target')).toBe('_blank');
      expect(a.getAttribute('rel')).toBe('noopener noreferrer');
    }],
    ['a hostile scheme is no link', 'data:text/html,<script>alert(1)</script> and javascript:void(0)', (c) => {
      expect(c.querySelector('a')).toBeNull();
      expect(c.querySelector('script')).toBeNull();
      expect(c.textContent).toContain('javascript:void(0)');
    }],
    ['line breaks are kept', 'one\ntwo', (c) => {
      expect(c.querySelector('[data-testid="message-text"]')!.textContent).toBe('one\ntwo');
    }],
    ['a body that starts with a bracket but is no JSON is text', '[not json', (c) => {
      expect(c.textContent).toContain('[not json');
      expect(c.querySelector('[data-testid="message-blocks"]')).toBeNull();
    }],
    ['numbered lists count 1, 2, 3 and restart after a paragraph', blocks(
      { type: 'numberedListItem', content: [t('a')] }, { type: 'numberedListItem', content: [t('b')] }, { type: 'numberedListItem', content: [t('c')] },
      p(t('between')), { type: 'numberedListItem', content: [t('d')] },
    ), (c) => {
      const numbers = [...c.querySelectorAll('[data-block="numberedListItem"] span.w-6')].map((n) => n.textContent);
      expect(numbers).toEqual(['1.', '2.', '3.', '1.']);
    }],
    ['block text with markup stays text, styles apply', blocks(p(t('<i>x</i>', { bold: true }), t('code()', { code: true }))), (c) => {
      expect(c.querySelector('i')).toBeNull();
      expect(c.textContent).toContain('<i>x</i>');
      expect((c.querySelector('[data-block="paragraph"] span') as HTMLElement).style.fontWeight).toBe('700');
      expect(c.querySelector('code')!.textContent).toBe('code()');
    }],
    ['a block link with a hostile address is text', blocks(p({ type: 'link', href: 'javascript:alert(1)', content: [t('click')] }, { type: 'link', href: 'https://ok.example', content: [] })), (c) => {
      const anchors = [...c.querySelectorAll('a')];
      expect(anchors.map((a) => a.getAttribute('href'))).toEqual(['https://ok.example/']);
      expect(anchors[0].textContent).toBe('https://ok.example');
      expect(anchors[0].getAttribute('rel')).toBe('noopener noreferrer');
      expect(c.textContent).toContain('click');
    }],
    ['an empty paragraph keeps its line, a check item its state, an image its caption', blocks(
      p(), { type: 'checkListItem', props: { checked: true }, content: [t('done')] },
      { type: 'image', props: { url: 'https://img.example/a.png', caption: 'A cat' } },
    ), (c) => {
      expect(c.querySelector('[data-block="paragraph"] p')!.textContent).toBe('\u00a0');
      expect((c.querySelector('input[type="checkbox"]') as HTMLInputElement).checked).toBe(true);
      const img = c.querySelector('img')!;
      expect(img.getAttribute('alt')).toBe('A cat');
      expect(img.getAttribute('loading')).toBe('lazy');
    }],
    ['"@brain" as a whole word in any casing is the assistant badge', blocks(p(t('ask @Brain or @BRAIN, not @brainy'))), (c) => {
      expect(c.querySelectorAll('[data-mention="ai"]')).toHaveLength(2);
      expect(c.textContent).toContain('@brainy');
    }],
    ['children are indented below their block', blocks({ type: 'bulletListItem', content: [t('top')], children: [{ type: 'bulletListItem', content: [t('inner')] }] }), (c) => {
      expect(c.querySelector('.pl-6 [data-block="bulletListItem"]')!.textContent).toContain('inner');
    }],
  ])('%s', async (_name, text, check) => {
    const { container } = await show(text);
    check(container);
  });
});

describe('mentions in plain text', () => {
  it('resolves a mention by its id, not by a name that matches another member', async () => {
    // The label names Dana, but the mention points at Alex.
    const { container } = await show('@Dana Test hi', [{ id: 'e1', type: 'user', idMention: ALEX, start: 0, end: 10, label: 'Dana Test' }]);
    expect(container.textContent).toBe('@Dana Test hi');
    await userEvent.hover(screen.getByText('@Dana Test'));
    const card = await screen.findByTestId('mention-card');
    expect(card.textContent).toContain('Alex Test');
    expect(card.textContent).not.toContain('Dana Test');
  });

  it('finds nobody for an unknown id even when the label is a member\'s name', async () => {
    await show('@Alex Test hi', [{ id: 'e1', type: 'user', idMention: 'gone', start: 0, end: 10, label: 'Alex Test' }]);
    await userEvent.hover(screen.getByText('@Alex Test'));
    expect(screen.queryByTestId('mention-card')).toBeNull();
  });

  it('shows nothing for a mention of an unknown kind and keeps the text around it', async () => {
    const { container } = await show('a @x b', [{ id: 'e1', type: 'weird', idMention: '1', start: 2, end: 4, label: 'x' }]);
    expect(container.textContent).toBe('a  b');
  });
});

describe('Figma links', () => {
  it('a click opens the Figma viewer with the address as text, never markup', async () => {
    const url = 'https://www.figma.com/file/abcdefghijklmnopqrstuv/Board?node-id=1&x=<b>';
    await show(`look ${url} now`);
    const link = document.querySelector('.figma') as HTMLElement;
    expect(link.getAttribute('href')).toBeNull();
    await userEvent.click(link);
    expect(useDashboardStore.getState().modal).toEqual({ type: 'figma', file: url });
  });
});
