import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import type { Project } from '../../../js/types';
import { useDashboardStore } from '../../stores/dashboard-state';
import { useSpaceDelete } from '../../../hooks/spaces/use-space-delete';
import { useParams } from '../../../hooks/use-params-wrapper';
import { useSaveAsTemplate } from '../../../hooks/use-save-as-template';
import { qvChat, qvCirclePlus, qvClipboardPlus, qvPencil, qvTrash, qvUser } from '../../../vestrel';
import { Entry, ItemMenu, type MenuKind } from './item-menu';
import type { MenuItemComponent } from './menu-item';

function SpaceEntries({ Item, project }: { Item: MenuItemComponent; project: Project }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { category } = useParams();
  const { saveAsTemplate } = useSaveAsTemplate();
  const { handleDelete } = useSpaceDelete();
  const store = useDashboardStore.getState;
  return (
    <>
      <Item onClick={() => navigate(`/${project.id}${category ? `/${category}` : ''}`)}>
        <Entry icon={qvCirclePlus} label={t('general.open')} />
      </Item>
      <Item onClick={() => store().setChat(project.id)}>
        <Entry icon={qvChat} label={t('mentions.open_chat')} />
      </Item>
      <Item onClick={() => store().setModal('project', project)}>
        <Entry icon={qvPencil} label={t('general.edit_space')} />
      </Item>
      <Item onClick={() => store().setModal('inviteUser', project.id)}>
        <Entry icon={qvUser} label={t('general.invite_users')} />
      </Item>
      <Item onClick={() => saveAsTemplate({ type: 'space', name: project.name, spaceId: project.id })}>
        <Entry icon={qvClipboardPlus} label={t('templates.save_as')} />
      </Item>
      <Item onClick={() => handleDelete(project)}>
        <Entry icon={qvTrash} label={t('general.leavespace')} />
      </Item>
    </>
  );
}

/** The actions on a space, by right click or from its dots button. */
export function SpaceMenu({ project, menu, children }: { project: Project; menu?: MenuKind; children: ReactNode }) {
  return (
    <ItemMenu menu={menu} testId="space-menu" entries={(_Menu, Item) => <SpaceEntries Item={Item} project={project} />}>
      {children}
    </ItemMenu>
  );
}

export default SpaceMenu;
