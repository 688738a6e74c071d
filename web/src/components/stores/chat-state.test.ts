import { beforeEach, describe, expect, it } from 'vitest';
import type { Message } from '../../js/types';
import { useChatStore } from './chat-state';
import { useDashboardStore } from './dashboard-state';

const initial = useChatStore.getState();

describe('chat store', () => {
  beforeEach(() => useChatStore.setState(initial, true));

  it('list setters take a list or a function of the current list', () => {
    const { setThinkingSteps, setPreviewMessages } = useChatStore.getState();
    setThinkingSteps([{ label: 'Reading' }]);
    setThinkingSteps((steps) => [...steps, { label: 'Writing' }]);
    expect(useChatStore.getState().thinkingSteps.map((s) => s.label)).toEqual(['Reading', 'Writing']);
    setPreviewMessages([{ id: 'a' }]);
    setPreviewMessages((list) => list.filter((m) => m.id !== 'a'));
    expect(useChatStore.getState().previewMessages).toEqual([]);
  });

  it('opening the calendar drawer closes the open thread and nothing else', () => {
    const thread = { id: 'm1' } as Message;
    useChatStore.getState().setActiveThread(thread);
    useChatStore.getState().setLoadingStatus('Thinking…');
    useDashboardStore.getState().setSlidebar('calendar');
    expect(useChatStore.getState().activeThread).toBeUndefined();
    expect(useChatStore.getState().loadingStatus).toBe('Thinking…');
  });
});
