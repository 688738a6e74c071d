import { beforeEach, describe, expect, it } from 'vitest';
import { useAiBarStore } from './ai-bar-state';

const store = () => useAiBarStore.getState();

describe('AI bar store', () => {
  beforeEach(() => useAiBarStore.setState({ isExpanded: false, draft: '', draftAction: undefined, bubbles: [], handoff: undefined, focusRequest: 0 }));

  it('opening a bubble clears the draft and keeps only the newest one', () => {
    store().expand('Find in my workspace ', 'find');
    expect(store()).toMatchObject({ isExpanded: true, draft: 'Find in my workspace ', draftAction: 'find' });
    const first = store().openBubble({ question: 'one' });
    const second = store().openBubble({ question: 'two' });
    expect(first).not.toBe(second);
    expect(store().bubbles.map((b) => [b.id, b.question])).toEqual([[second, 'two']]);
    expect(store()).toMatchObject({ draft: '', draftAction: undefined });
  });

  it('expand without a draft keeps the draft; focusBar opens and asks for the caret', () => {
    store().setDraft('half a sentence');
    store().expand();
    store().focusBar();
    expect(store()).toMatchObject({ isExpanded: true, draft: 'half a sentence', focusRequest: 1 });
  });

  it('a bubble sent to the panel comes back with its conversation; returning without one does nothing', () => {
    const id = store().openBubble({ question: 'q' });
    store().setBubbleConversation(id, 'conv1');
    const bubble = store().bubbles[0];
    store().sendToPanel(bubble);
    expect(store().bubbles).toEqual([]);
    expect(store().handoff).toEqual({ id, question: 'q', conversationId: 'conv1' });
    store().returnToBar();
    expect(store().bubbles).toEqual([{ id, question: 'q', conversationId: 'conv1' }]);
    expect(store().handoff).toBeUndefined();
    store().returnToBar();
    expect(store().bubbles).toHaveLength(1);
  });
});
