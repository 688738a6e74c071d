import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { fakeServer, wrapper } from '../../../hooks/users/workspace-fixture';
import { SHOW_TOAST_EVENT } from '../../../vestrel/service/dialog-context';
import { ChatMenu } from './ChatMenu';

const AI = '5eed00000000000000000050';

describe('ChatMenu', () => {
  const toasts: unknown[] = [];
  const onToast = (e: Event) => toasts.push((e as CustomEvent).detail);
  beforeEach(() => {
    toasts.length = 0;
    window.addEventListener(SHOW_TOAST_EVENT, onToast);
  });
  afterEach(() => window.removeEventListener(SHOW_TOAST_EVENT, onToast));

  const open = (type: string, server = fakeServer({})) => {
    render(
      <ChatMenu id={AI} type={type}>
        <span>Release notes</span>
      </ChatMenu>,
      { wrapper: wrapper(server, '/overview/tasks') },
    );
    fireEvent.contextMenu(screen.getByText('Release notes'));
    return server;
  };

  it.each([
    ['ai', ['Open', 'Delete'], `/chats/${AI}`, '?type=ai'],
    ['space', ['Open'], `/chats/${AI}`, ''],
  ])('a %s conversation offers %j; Open goes to its page', async (type, items, pathname, search) => {
    const server = open(type);
    await screen.findByTestId('chat-menu');
    expect(screen.getAllByRole('menuitem').map((i) => i.textContent)).toEqual(items);
    fireEvent.click(screen.getByRole('menuitem', { name: 'Open' }));
    await waitFor(() => expect(server.location).toEqual({ pathname, search }));
  });

  it("Delete removes an AI conversation; a refusal is the data layer's to show, not a second toast", async () => {
    const server = open('ai', fakeServer({ delAiConversation: () => new Error('Wrong Conversation') }));
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Delete' }));
    await waitFor(() => expect(server.calls.map((c) => c.operation)).toContain('DelAiConversation'));
    expect(server.calls.find((c) => c.operation === 'DelAiConversation')?.variables).toEqual({ id: AI });
    await new Promise((r) => setTimeout(r, 50));
    expect(toasts).toEqual([]);
  });
});
