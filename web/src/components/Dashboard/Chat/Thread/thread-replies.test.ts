import { describe, expect, it } from 'vitest';
import type { Message } from '../../../../js/types';
import { threadReplies } from './thread-replies';

const m = (id: string, minute: number, link: Partial<Message> = {}) =>
  ({ id, createdAt: new Date(2026, 0, 1, 9, minute).toISOString(), ...link }) as Message;

describe('thread replies', () => {
  it('takes the replies by parent or parent id, oldest first, and nothing else', () => {
    const list = [
      m('late', 9, { parentId: 'p' }),
      m('other', 8, { parentId: 'q' }),
      m('p', 1),
      m('early', 3, { parent: { id: 'p' } as Message }),
      m('plain', 5),
    ];
    expect(threadReplies(list, 'p').map((r) => r.id)).toEqual(['early', 'late']);
    expect(threadReplies(list, 'none')).toEqual([]);
  });
});
