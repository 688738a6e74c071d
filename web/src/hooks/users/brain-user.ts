import type { User } from '../../js/types';
import { settingText as setting } from '../../utils/settings';

// Must equal the id under which the server stores the assistant's messages.
const DEFAULT_BRAIN_USER_ID = '000000000000000000000b1a';

export const BRAIN_USER_ID: string = /^[0-9a-f]{24}$/i.test(setting(import.meta.env.VITE_BRAIN_USER_ID))
  ? setting(import.meta.env.VITE_BRAIN_USER_ID)
  : DEFAULT_BRAIN_USER_ID;

/** The assistant as every member list shows it; an empty setting leaves the server's value. */
export const BRAIN_USER: User = {
  __typename: 'User',
  id: BRAIN_USER_ID,
  firstname: 'Tessarune',
  lastname: 'Brain',
  ...(setting(import.meta.env.VITE_BRAIN_USER_EMAIL) ? { email: setting(import.meta.env.VITE_BRAIN_USER_EMAIL) } : {}),
  ...(setting(import.meta.env.VITE_BRAIN_USER_AVATAR) ? { profileImg: setting(import.meta.env.VITE_BRAIN_USER_AVATAR) } : {}),
};

export const isBrainUser = (id: string | null | undefined): boolean => !!id && id === BRAIN_USER_ID;

/** The server's member list with the assistant overlaid wherever it occurs, else added last. */
export function withAssistant(list: readonly User[] | null | undefined): User[] {
  const users = (list ?? []).filter((u): u is User => !!u?.id);
  let found = false;
  const out = users.map((u) => {
    if (!isBrainUser(u.id)) return u;
    found = true;
    return { ...u, ...BRAIN_USER };
  });
  if (!found) out.push(BRAIN_USER);
  return out;
}
