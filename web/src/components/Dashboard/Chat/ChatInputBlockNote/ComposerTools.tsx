import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Brain, ChevronDown, Settings2 } from 'lucide-react';
import { DropdownMenu, Switch } from '../../../../vestrel';
import type { ChatItemType } from '../../../../js/types';
import { useSpaceData } from '../../../../hooks/spaces/use-space-data';
import { useTaskFollow } from '../../../../hooks/tasks/use-task-follow';
import { getActivityMessagesPreference, saveActivityMessagesPreference } from '../../../../utils/helpers/save-activity-preference';

export const TOOL = 'flex h-7 w-7 items-center justify-center rounded-sm text-secondaryText hover:bg-secondary disabled:opacity-40';

/** The space an AI question is asked about: all of them, or one (the personal space listed first). */
export function AiSpacePicker({ value, onChange }: { value?: string; onChange: (spaceId?: string) => void }) {
  const { t } = useTranslation();
  const { spaces = [] } = useSpaceData();
  const ordered = [...spaces.filter((s) => s.isPersonal), ...spaces.filter((s) => !s.isPersonal)];
  const chosen = ordered.find((s) => s.id === value);
  return (
    <DropdownMenu>
      <DropdownMenu.Trigger>
        <button type="button" data-testid="ai-space-picker" className="flex h-7 items-center gap-1 rounded-sm px-2 text-xs text-secondaryText hover:bg-secondary">
          <span className="max-w-[160px] truncate">{chosen?.name ?? t('chat_input.all_spaces')}</span>
          <ChevronDown className="h-3 w-3" />
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Content className="max-h-[300px]">
        <DropdownMenu.Item data-selected={!chosen || undefined} onClick={() => onChange(undefined)}>
          {t('chat_input.all_spaces')}
        </DropdownMenu.Item>
        {ordered.map((s) => (
          <DropdownMenu.Item key={s.id} data-selected={s.id === chosen?.id || undefined} onClick={() => onChange(s.id)}>
            <span className="truncate">{s.name}</span>
          </DropdownMenu.Item>
        ))}
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}

/** Deep thinking for the next questions. */
export function DeepThinkingToggle({ on, onChange }: { on: boolean; onChange: (on: boolean) => void }) {
  const { t } = useTranslation();
  return (
    <button
      type="button"
      aria-pressed={on}
      data-testid="deep-thinking"
      onClick={() => onChange(!on)}
      className={`flex h-7 items-center gap-1 rounded-sm px-2 text-xs hover:bg-secondary ${on ? 'bg-secondary text-accent' : 'text-secondaryText'}`}
    >
      <Brain className="h-3.5 w-3.5" />
      {t('chat_input.deep_thinking')}
    </button>
  );
}

/**
 * Whether activity messages show. A panel that owns the choice passes its own; otherwise the composer keeps one, read
 * from this device's preference as it mounts and stored with each change.
 */
export function useActivitySwitch(activity?: boolean, setActivity?: (on: boolean) => void) {
  const [own, setOwn] = useState(getActivityMessagesPreference);
  const value = setActivity ? !!activity : own;
  const change = (on: boolean) => {
    if (on === value) return;
    if (setActivity) setActivity(on);
    else {
      setOwn(on);
      saveActivityMessagesPreference(on);
    }
  };
  return [value, change] as const;
}

function FollowSwitch({ taskId }: { taskId: string }) {
  const { isSubscribed, isAssignedUser, loading, handleSubscribeSwitch, getSwitchLabel, getTooltipText } = useTaskFollow({ taskId });
  return (
    <label className="flex items-center justify-between gap-3 px-2 py-1.5 text-sm" title={getTooltipText()}>
      <span>{getSwitchLabel()}</span>
      <Switch
        data-testid="follow-task-switch"
        checked={isSubscribed || isAssignedUser}
        disabled={isAssignedUser || loading}
        onCheckedChange={handleSubscribeSwitch}
      />
    </label>
  );
}

/** The conversation's own settings: activity messages and, in a task's conversation, following the task. */
export function ChatSettingsMenu({ chat, activity, onActivity }: { chat: ChatItemType; activity: boolean; onActivity: (on: boolean) => void }) {
  const { t } = useTranslation();
  return (
    <DropdownMenu>
      <DropdownMenu.Trigger>
        <button type="button" className={TOOL} title={t('chat_input.chat_settings')} aria-label={t('chat_input.chat_settings')} data-testid="chat-settings">
          <Settings2 className="h-4 w-4" />
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Content className="min-w-[240px]">
        <label className="flex items-center justify-between gap-3 px-2 py-1.5 text-sm">
          <span>{t('chat_input.activity_messages')}</span>
          <Switch data-testid="activity-switch" checked={activity} onCheckedChange={onActivity} />
        </label>
        {chat.type === 'task' && <FollowSwitch taskId={chat.id} />}
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}
