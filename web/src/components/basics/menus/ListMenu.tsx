import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { Tag } from '../../../js/types';
import { useEditText } from '../../../hooks/use-edit-text';
import { useSaveAsTemplate } from '../../../hooks/use-save-as-template';
import { useTagDelete } from '../../../hooks/tags/use-tag-delete';
import { useTagUpdate } from '../../../hooks/tags/use-tag-update';
import { ContextMenu, DropdownMenu } from '../../../vestrel';

export interface ListMenuProps {
  menu: 'context' | 'dropdownmenu';
  projectId?: string | null;
  list: Pick<Tag, 'id' | 'name'>;
  /** The element showing the list's name, edited in place by "Edit". */
  tag: string;
  trigger: ReactNode;
}

/** A list's menu in the side navigation: rename in place, save as a template, delete. */
export function ListMenu({ menu, projectId, list, tag, trigger }: ListMenuProps) {
  const { t } = useTranslation();
  const { ediTag } = useTagUpdate({ projectId });
  const { handleDeleteTag } = useTagDelete({ projectId });
  const { saveAsTemplate } = useSaveAsTemplate();
  const { enableTextEditing } = useEditText({
    id: tag,
    onSave: (name) => {
      if (name.trim() && name !== list.name) void ediTag({ id: list.id, name });
    },
  });
  const Menu = menu === 'context' ? ContextMenu : DropdownMenu;
  return (
    <Menu>
      <Menu.Trigger>{trigger}</Menu.Trigger>
      <Menu.Content data-testid="list-menu">
        {/* The menu closes first; the name then takes the focus. */}
        <Menu.Item onClick={() => setTimeout(enableTextEditing, 0)}>{t('general.edit')}</Menu.Item>
        <Menu.Item onClick={() => saveAsTemplate({ type: 'list', name: list.name, listId: list.id, project: projectId })}>
          {t('templates.save_as')}
        </Menu.Item>
        <Menu.Item onClick={() => handleDeleteTag(list, true)}>
          <img src="/images/basicqv/DeleteGray.svg" alt="" className="size-4" />
          {t('general.delete')}
        </Menu.Item>
      </Menu.Content>
    </Menu>
  );
}
