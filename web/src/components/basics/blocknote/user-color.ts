/** Presence colours, indexed by the sum of the user id's character codes. */
export const USER_COLORS = [
  '#fb8c72', '#0ac9ef', '#fcb504', '#05d677', '#d867c7', '#d5e1e4',
  '#05d6a2', '#47a1ed', '#9aafb4', '#ff3d67', '#ffcc4c', '#1b79df',
] as const;

export const NO_USER_COLOR = '#5030E5';

export function userColor(userId: string | null | undefined): string {
  if (!userId) return NO_USER_COLOR;
  let sum = 0;
  for (let i = 0; i < userId.length; i++) sum += userId.charCodeAt(i);
  return USER_COLORS[sum % USER_COLORS.length];
}
