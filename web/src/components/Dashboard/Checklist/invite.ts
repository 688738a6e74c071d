/** The problem with adding an address to the invitation list, checked before anything is asked of the server. */
export type InviteProblem = 'emailRequired' | 'emailInTeam' | 'emailAdded' | 'invalidEmail';

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** Same address whatever its case or surrounding spaces. */
export const sameAddress = (a: string, b: string) => a.trim().toLowerCase() === b.trim().toLowerCase();

export function inviteProblem(typed: string, members: readonly (string | null | undefined)[], listed: readonly string[]): InviteProblem | null {
  const email = typed.trim();
  if (!email) return 'emailRequired';
  if (members.includes(email)) return 'emailInTeam';
  if (listed.some((l) => sameAddress(l, email))) return 'emailAdded';
  if (!EMAIL.test(email)) return 'invalidEmail';
  return null;
}
