import { BoundedMap } from './message-body';

export const SEND_ANIMATION_TOTAL_MS = 250;
const NEW_MESSAGE_MS = 5000;

// Page-wide: the confirmed row that replaces an optimistic one finds the animation its twin started.
const started = new BoundedMap<string, number>(500);

export const sendKey = (conversationId: string, authorId: string, body: string) => `${conversationId}:${authorId}:${body}`;

/**
 * The send animation's delay for a row as it mounts: 0 to start now, a negative delay to resume the twin's
 * animation, or null for none.
 */
export function sendAnimationDelay(key: string, createdAt: string | null | undefined, now = Date.now()): number | null {
  const created = createdAt ? Date.parse(createdAt) : NaN;
  if (Number.isNaN(created) || now - created >= NEW_MESSAGE_MS) return null;
  const at = started.get(key);
  if (at === undefined) {
    started.set(key, now);
    return 0;
  }
  const elapsed = now - at;
  return elapsed < SEND_ANIMATION_TOTAL_MS ? -elapsed : null;
}
