import { describe, expect, it, vi } from 'vitest';
import { groupReactions, toggleReaction } from './use-reactions';

const r = (id: string, emoji: string, user: string, firstname = user) => ({ id, emoji, user: { id: user, firstname, lastname: 'Test' } });

describe('reaction groups', () => {
  it('groups by emoji in order of first use, counting, naming and finding the reader\'s own', () => {
    const groups = groupReactions([r('1', '👍', 'alex', 'Alex'), r('2', '🎉', 'sam', 'Sam'), r('3', '👍', 'me', 'Dana'), null], 'me');
    expect(groups).toEqual([
      { emoji: '👍', count: 2, mine: true, reactionId: '3', names: ['Alex Test', 'Dana Test'] },
      { emoji: '🎉', count: 1, mine: false, reactionId: '2', names: ['Sam Test'] },
    ]);
  });

  it.each([
    ['adds the emoji when the reader has not used it', [r('1', '👍', 'alex')], 'add'],
    ['takes back only the reader\'s own', [r('1', '👍', 'alex'), r('2', '👍', 'me')], 'remove 2'],
    ['adds another emoji beside the reader\'s own', [r('2', '❤️', 'me')], 'add'],
  ])('a toggle %s', (_name, reactions, expected) => {
    const addReaction = vi.fn();
    const removeReaction = vi.fn();
    toggleReaction(groupReactions(reactions, 'me'), '👍', 'm1', { addReaction, removeReaction });
    if (expected === 'add') {
      expect(addReaction).toHaveBeenCalledWith('m1', '👍');
      expect(removeReaction).not.toHaveBeenCalled();
    } else {
      expect(removeReaction).toHaveBeenCalledWith(expected.split(' ')[1]);
      expect(addReaction).not.toHaveBeenCalled();
    }
  });
});
