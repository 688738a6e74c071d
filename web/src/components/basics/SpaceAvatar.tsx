import { Avatar, Icon, cn, qvMuLogoPersonal, type AvatarProps } from '../../vestrel';

export interface SpaceLook {
  name?: string | null;
  logo?: string | null;
  color?: string | null;
  isPersonal?: boolean | null;
}

/** The upper-cased first letter of a name, or "P" when it has none. */
export const initialOf = (name?: string | null) => (name?.trim().charAt(0) || 'P').toUpperCase();

/**
 * A space's (or conversation's) picture: the personal mark for the personal space, else its logo, else its
 * first letter on its colour.
 */
export function SpaceAvatar({
  space,
  size = 'xsmall',
  fallbackColor,
  grey = false,
  className,
  ...rest
}: { space: SpaceLook; fallbackColor?: string; grey?: boolean } & Omit<AvatarProps, 'children'>) {
  if (space.isPersonal)
    return (
      <span data-testid="space-avatar-personal" className={cn('inline-flex size-6 shrink-0 items-center justify-center', className)}>
        <Icon icon={qvMuLogoPersonal} size="large" />
      </span>
    );
  return (
    <Avatar size={size} variant="primary" className={cn('shrink-0', grey && 'grayscale', className)} {...rest}>
      {space.logo && <Avatar.Image src={space.logo} alt="" />}
      <Avatar.Fallback className="text-[11px] font-semibold text-white" style={{ background: space.color || fallbackColor || 'var(--color-grey, #9aafb4)' }}>
        {initialOf(space.name)}
      </Avatar.Fallback>
    </Avatar>
  );
}
