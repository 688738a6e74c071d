import type { User } from '../../js/types';

/** The users' first names as one phrase: "Ann", "Ann and Bo", "Ann, Bo, and Cy". */
export function formatUserNames(users: readonly Pick<User, 'firstname'>[]): string {
  const names = users.map((u) => u.firstname ?? '');
  if (names.length <= 1) return names[0] ?? '';
  if (names.length === 2) return `${names[0]} and ${names[1]}`;
  return `${names.slice(0, -1).join(', ')}, and ${names[names.length - 1]}`;
}
