import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { FilterType, StateProject } from '../../../js/types';
import { useEditText } from '../../../hooks/use-edit-text';
import { useParams } from '../../../hooks/use-params-wrapper';
import { useTaskStateDelete } from '../../../hooks/tasks/use-task-state-delete';
import { useTaskStateUpdate } from '../../../hooks/tasks/use-task-state-update';
import { EventNames } from '../../../utils/tracking/event-names';
import { track } from '../../../utils/tracking/tracker';
import { ContextMenu, DropdownMenu } from '../../../vestrel';
import { PERSONAL_BOARD, useCollapsedColumnsStore } from '../../stores/collapsed-columns-state';
import { IconsList } from './StateIconMenu';

export interface StateMenuProps {
  kind: 'context' | 'dropdown';
  state: Pick<StateProject, 'id' | 'value' | 'icon'>;
  filters: Pick<FilterType, 'grid' | 'group'>;
  /** The element whose text "Edit Name" edits in place; the column header's name by default. */
  renameTargetId?: string;
  trigger: ReactNode;
}

/** A column's menu: hide or show it (Board view), and under the state grouping rename, re-icon or delete it. */
export function StateMenu({ kind, state, filters, renameTargetId, trigger }: StateMenuProps) {
  const { t } = useTranslation();
  const { project } = useParams();
  const board = project ?? PERSONAL_BOARD;
  const collapsed = useCollapsedColumnsStore((s) => s.isCollapsed(board, state.id));
  const toggleCollapsed = useCollapsedColumnsStore((s) => s.toggleCollapsed);
  const { updateState } = useTaskStateUpdate();
  const { handleDeleteState } = useTaskStateDelete();
  const { enableTextEditing } = useEditText({
    id: renameTargetId ?? `text-dashboard-${state.id}`,
    onSave: (value) => {
      if (value.trim() && value !== state.value) void updateState({ variables: { state: state.id, value } });
    },
  });
  const byState = (filters.group ?? 'section') === 'section';
  const Menu = kind === 'context' ? ContextMenu : DropdownMenu;

  const items: ReactNode[] = [];
  if (filters.grid) {
    items.push(
      <Menu.Item
        key="visibility"
        onClick={() => {
          toggleCollapsed(board, state.id);
          track(EventNames.UI_COLUMN_VISIBILITY_TOGGLED, {
            columnId: state.id,
            columnName: state.value,
            action: collapsed ? 'show' : 'hide',
            projectId: project,
          });
        }}
      >
        {collapsed ? t('taskmanagement.showcolumn') : t('taskmanagement.hidecolumn')}
      </Menu.Item>,
    );
  }
  if (byState) {
    items.push(
      // The menu closes first; the header's name then takes the focus.
      <Menu.Item key="rename" onClick={() => setTimeout(enableTextEditing, 0)}>
        {t('taskmanagement.editname')}
      </Menu.Item>,
      <Menu.Sub key="icon">
        <Menu.SubTrigger>{t('taskmanagement.edit_icon')}</Menu.SubTrigger>
        <Menu.SubContent>
          <IconsList group={filters.group} state={state} kind={kind} />
        </Menu.SubContent>
      </Menu.Sub>,
      <Menu.Item key="delete" onClick={() => handleDeleteState(state)}>
        {t('general.delete')}
      </Menu.Item>,
    );
  }

  return (
    <Menu>
      <Menu.Trigger>{trigger}</Menu.Trigger>
      {items.length > 0 && <Menu.Content>{items}</Menu.Content>}
    </Menu>
  );
}
