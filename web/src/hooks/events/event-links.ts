import { openWindow } from '../../utils/helpers/open-window';

/** A meeting room's address on this origin. */
export const meetingRoomAddress = (roomId: string) => `${window.location.origin}/meetingroom/${roomId}`;

/** Opens a meeting room in a window of its own (one per room under the desktop program). */
export function openMeetingRoom(roomId: string): void {
  openWindow({ url: meetingRoomAddress(roomId), mode: 'desktop-window', label: `meeting-${roomId}`, title: 'Meeting' });
}

const EDGES = /^[\s([{<"'«]+|[\s)\]}>"'».,;:!?]+$/g;

/**
 * The address a location can be joined at: its one word that is a whole https address. A location with none, or
 * with more than one, has none: what would open must never be a guess (nor part of a `javascript:` text).
 */
export function joinAddress(location: string | null | undefined): string | null {
  const found = new Set<string>();
  for (const word of (location ?? '').split(/\s+/)) {
    const text = word.replace(EDGES, '');
    if (!/^https:/i.test(text)) continue;
    try {
      const url = new URL(text);
      if (url.protocol === 'https:' && url.hostname) found.add(url.href);
    } catch {
      // not an address
    }
  }
  return found.size === 1 ? [...found][0] : null;
}

/** Opens an external event's location in the system's browser. */
export const openLocation = (address: string) => openWindow({ url: address, mode: 'external' });
