import { Icon, cn, qvMuLogoPersonal } from '../../vestrel';
import { SpaceAvatar, type SpaceLook } from './SpaceAvatar';

export type SpaceBadgeSize = '3xsmall' | '2xsmall' | 'xsmall' | 'small';

const PERSONAL_BOX: Record<SpaceBadgeSize, string> = {
  '3xsmall': 'size-4',
  '2xsmall': 'size-5',
  xsmall: 'size-6',
  small: 'size-8',
};

const NAME_TEXT: Record<SpaceBadgeSize, string> = {
  '3xsmall': 'text-[11px]',
  '2xsmall': 'text-xs',
  xsmall: 'text-[13px]',
  small: 'text-sm',
};

export interface SpaceBadgeProps {
  space?: (SpaceLook & { id?: string }) | null;
  size?: SpaceBadgeSize;
  showName?: boolean;
  className?: string;
  nameClassName?: string;
}

/** A space's picture and name: the personal mark in a bordered square, else the space's avatar. */
export function SpaceBadge({ space, size = '2xsmall', showName = true, className, nameClassName }: SpaceBadgeProps) {
  if (!space) return null;
  return (
    <span data-testid="space-badge" data-space-id={space.id} className={cn('inline-flex min-w-0 items-center gap-1.5', className)}>
      {space.isPersonal ? (
        <span className={cn('inline-flex shrink-0 items-center justify-center rounded-[4px] border border-primaryBorder', PERSONAL_BOX[size])}>
          <Icon icon={qvMuLogoPersonal} size="xsmall" />
        </span>
      ) : (
        <SpaceAvatar space={space} size={size} />
      )}
      {showName && space.name && <span className={cn('truncate', NAME_TEXT[size], nameClassName)}>{space.name}</span>}
    </span>
  );
}
