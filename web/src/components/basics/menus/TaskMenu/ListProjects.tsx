import { useTranslation } from 'react-i18next';
import type { Project } from '../../../../js/types';
import { useSpaceData } from '../../../../hooks/spaces/use-space-data';
import { SpaceAvatar } from '../../SpaceAvatar';
import type { MenuItemComponent } from '../menu-item';

export interface ListProjectsProps {
  /** The item being moved; its space is left out. */
  element?: { project?: { id?: string | null } | null } | null;
  /** Receives the chosen space, or null for "Clear Space". */
  onClick: (space: Project | null) => void;
  Item: MenuItemComponent;
  enableClearButton?: boolean;
  projectId?: string | null;
}

/** The spaces an item may move to: the personal space first, then the others in their order. */
export function moveTargets(spaces: readonly Project[], personal: Project | undefined, current: string | null | undefined): Project[] {
  const others = spaces.filter((s) => s.id !== current && !s.isPersonal);
  const mine = personal && personal.id !== current ? [personal] : [];
  return [...mine, ...others];
}

export function ListProjects({ element, onClick, Item, enableClearButton = false, projectId }: ListProjectsProps) {
  const { t } = useTranslation();
  const { spaces, personalSpace } = useSpaceData();
  const current = projectId ?? element?.project?.id;
  const targets = moveTargets(spaces ?? [], personalSpace, current);
  return (
    <>
      {enableClearButton && (
        <Item onClick={() => onClick(null)}>
          <span className="flex size-6 items-center justify-center rounded-[5px] bg-grey text-[11px] font-semibold text-white">C</span>
          <span>{t('task_menu.clear_space')}</span>
        </Item>
      )}
      {targets.map((space) => (
        <Item key={space.id} onClick={() => onClick(space)}>
          <SpaceAvatar space={space} />
          <span className="truncate">{space.name}</span>
        </Item>
      ))}
    </>
  );
}
