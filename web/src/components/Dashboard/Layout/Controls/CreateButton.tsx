import { useTranslation } from 'react-i18next';
import { useApolloClient } from '@apollo/client/react';
import { gql } from '@apollo/client';
import { DropdownMenu, Icon, qvBiAskAiMono, qvBiCalendarMono, qvChat, qvCirclePlus, qvMuPlus, qvTask, type IconDrawing } from '../../../../vestrel';
import { useAiConversationsCreate } from '../../../../hooks/ai/use-ai-conversations-create';
import useDocCreate from '../../../../hooks/docs/use-doc-create';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { generateCuid } from '../../../../utils/optimistic';
import { DocsMenuContent } from '../../../basics/menus/DocsMenu';
import { FilesMenuContent } from '../../../basics/menus/FilesMenu';
import { TasksMenuContent } from '../../../basics/menus/TasksMenu';
import type { MenuItemComponent } from '../../../basics/menus/menu-item';
import { useDashboardStore } from '../../../stores/dashboard-state';

const FOLDER_ID = gql`
  fragment CreateMenuFolder on Folder {
    id
  }
`;

/** The section's own create entries: files and folders, tasks, or docs. */
function SectionEntries({ category, project, id }: { category?: string; project?: string; id?: string }) {
  const client = useApolloClient();
  const { setWorkspace } = useDocCreate();
  const Item = DropdownMenu.Item as MenuItemComponent;
  if (category === 'files') return <FilesMenuContent projectId={project} folderId={id} MenuComponent={Item} />;
  if (category === 'tasks') return <TasksMenuContent MenuComponent={Item} />;
  if (category !== 'docs') return null;
  const createDoc = () => {
    // The route's id is a folder only when the cache knows it as one (a doc's address has "d" there).
    const key = id ? client.cache.identify({ __typename: 'Folder', id }) : undefined;
    const folder = key && client.readFragment({ id: key, fragment: FOLDER_ID }) ? id : undefined;
    void setWorkspace({ variables: { id: generateCuid(), project, folder } }).catch(() => undefined);
  };
  return <DocsMenuContent createDoc={createDoc} projectId={project} MenuComponent={Item} />;
}

/** The "+" of the panel header: the section's own items, then what can be made from anywhere. */
export function CreateButton() {
  const { t } = useTranslation();
  const { category, project, id } = useParams();
  const setModal = useDashboardStore((s) => s.setModal);
  const { setAiConversation } = useAiConversationsCreate();
  const items: [string, IconDrawing, string, () => void][] = [
    ['create-space', qvCirclePlus, 'general.createspace', () => setModal('project')],
    ['create-task', qvTask, 'general.createtask', () => setModal('task')],
    ['create-event', qvBiCalendarMono, 'general.createevent', () => setModal('event')],
    ['create-message', qvChat, 'general.createmessage', () => setModal('privat')],
    ['create-ai', qvBiAskAiMono, 'general.createai', () => void setAiConversation().catch(() => undefined)],
  ];
  const sectioned = category === 'files' || category === 'tasks' || category === 'docs';
  return (
    <DropdownMenu>
      <DropdownMenu.Trigger>
        <button type="button" data-testid="create-button" aria-label={t('general.create')} className="flex size-7 shrink-0 items-center justify-center rounded-md hover:bg-(--sidebar-hover)">
          <Icon icon={qvMuPlus} size="medium" />
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Content position="bottom" align="end" data-testid="create-menu">
        {sectioned && (
          <>
            <SectionEntries category={category} project={project} id={id} />
            <DropdownMenu.Separator />
          </>
        )}
        {items.map(([itemId, icon, label, run]) => (
          <DropdownMenu.Item key={itemId} data-testid={itemId} onClick={run}>
            <Icon icon={icon} size="small" />
            {t(label)}
          </DropdownMenu.Item>
        ))}
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}
