import type { User } from '../../js/types';
import { Avatar, cn, type AvatarProps } from '../../vestrel';

type Person = Pick<User, 'id'> & Partial<Pick<User, 'firstname' | 'lastname' | 'email' | 'profileImg'>>;

/** Whether a person has not finished registration (no first and no last name). */
export const isUnregistered = (u: Person) => (u.firstname ?? null) === null && (u.lastname ?? null) === null;

/** The letter shown for a person without a picture: the first name's, the e-mail's before registration, else U. */
export function userInitial(u: Person): string {
  const source = isUnregistered(u) ? u.email : u.firstname;
  return (source?.trim().charAt(0) || 'U').toUpperCase();
}

export const fullName = (u: Person) => [u.firstname, u.lastname].filter(Boolean).join(' ');

/** A person's picture, or their initial on a grey tile. */
export function UserAvatar({ user, size = '2xsmall', className, ...rest }: { user: Person } & Omit<AvatarProps, 'children'>) {
  return (
    <Avatar size={size} variant="primary" className={cn('shrink-0', className)} title={fullName(user) || user.email || undefined} {...rest}>
      {user.profileImg && <Avatar.Image src={user.profileImg} alt="" />}
      <Avatar.Fallback data-testid="user-initial" className="bg-secondary text-[10px] font-semibold text-secondaryText">
        {userInitial(user)}
      </Avatar.Fallback>
    </Avatar>
  );
}
