import { useTranslation } from 'react-i18next';
import { DropdownMenu, Icon, qvBiAskAiMono, qvBiCalendarMono, qvChat, qvCirclePlus, qvMuPlus, qvTask, type IconDrawing } from '../../../../vestrel';
import { useAiConversationsCreate } from '../../../../hooks/ai/use-ai-conversations-create';
import { useDashboardStore } from '../../../stores/dashboard-state';

/** The "+" of the panel header: what can be made from anywhere. */
export function CreateButton() {
  const { t } = useTranslation();
  const setModal = useDashboardStore((s) => s.setModal);
  const { setAiConversation } = useAiConversationsCreate();
  const items: [string, IconDrawing, string, () => void][] = [
    ['create-space', qvCirclePlus, 'general.createspace', () => setModal('project')],
    ['create-task', qvTask, 'general.createtask', () => setModal('task')],
    ['create-event', qvBiCalendarMono, 'general.createevent', () => setModal('event')],
    ['create-message', qvChat, 'general.createmessage', () => setModal('privat')],
    ['create-ai', qvBiAskAiMono, 'general.createai', () => void setAiConversation().catch(() => undefined)],
  ];
  return (
    <DropdownMenu>
      <DropdownMenu.Trigger>
        <button type="button" data-testid="create-button" aria-label={t('general.create')} className="flex size-7 shrink-0 items-center justify-center rounded-md hover:bg-(--sidebar-hover)">
          <Icon icon={qvMuPlus} size="medium" />
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Content position="bottom" align="end">
        {items.map(([id, icon, label, run]) => (
          <DropdownMenu.Item key={id} data-testid={id} onClick={run}>
            <Icon icon={icon} size="small" />
            {t(label)}
          </DropdownMenu.Item>
        ))}
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}
