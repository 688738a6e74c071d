// A guest's invitation to a meeting room, kept in this browser so that a reload returns the guest to the
// waiting room of the same request. Storage failures read as none and are ignored on writing.

const key = (meetingroom: string) => `tessarune_external_invitation_id_${meetingroom}`;

export function getExternalInvitationId(meetingroom: string): string | null {
  try {
    return localStorage.getItem(key(meetingroom)) || null;
  } catch {
    return null;
  }
}

/** Keeps the invitation id of the room; none forgets it. */
export function saveExternalInvitationId(meetingroom: string, invitation: string | null): void {
  try {
    if (invitation) localStorage.setItem(key(meetingroom), invitation);
    else localStorage.removeItem(key(meetingroom));
  } catch {
    // storage is best effort
  }
}
