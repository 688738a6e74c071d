import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon, cn, qvChrevronRight } from '../../../vestrel';
import { useDashboardStore } from '../../stores/dashboard-state';
import { LANGUAGES, TONES, actions, type ActionType, type AiToolAction } from './ai-constants';

const ROW_PX = 40;

/** The actions on offer: what to do with an answer, else a task's writer, else rewrites of a selection, else a doc's writers. */
export function offeredActions({ hasMessage, inTaskDialog, selectedText }: { hasMessage: boolean; inTaskDialog: boolean; selectedText: string }): AiToolAction[] {
  const kind = hasMessage ? 'interactive' : inTaskDialog ? 'task-generative' : selectedText.length > 1 ? 'creative' : 'doc-generative';
  return actions.filter((a) => a.kind === kind);
}

const SUBMENUS: Partial<Record<ActionType, readonly (readonly [string, string, string?])[]>> = {
  translate: LANGUAGES.map(([name, flag, label]) => [name, label, flag] as const),
  changetone: TONES.map(([name, label]) => [name, label] as const),
};

/** The AI toolbar's actions: a panel below the toolbar on a desktop, a row of pills on a phone. */
export function AiToolMenu({
  selectedText,
  hasMessage,
  handleAction,
  isMobile = false,
}: {
  selectedText: string;
  hasMessage: boolean;
  handleAction: (action: ActionType, option?: string) => void;
  isMobile?: boolean;
}) {
  const { t } = useTranslation();
  const inTaskDialog = useDashboardStore((s) => s.modal?.type === 'task');
  const [submenu, setSubmenu] = useState<ActionType>();
  const offered = offeredActions({ hasMessage, inTaskDialog, selectedText });
  // On a desktop nothing is offered until something is selected.
  if (!isMobile && !selectedText && !hasMessage) return null;

  const options = submenu ? SUBMENUS[submenu] : undefined;
  const pick = (action: AiToolAction) => (SUBMENUS[action.value] ? setSubmenu(submenu === action.value ? undefined : action.value) : handleAction(action.value));
  const sideways = hasMessage && inTaskDialog && !isMobile;

  return (
    <div
      data-testid="ai-tool-menu"
      className={cn(
        'z-10 flex rounded-lg border border-primaryBorder bg-primary shadow-lg',
        isMobile ? 'max-w-full flex-row gap-1 overflow-x-auto p-1' : 'absolute min-w-[240px] flex-col p-1',
        sideways && 'left-full top-0 ml-2',
      )}
      style={isMobile || sideways ? undefined : { bottom: -(ROW_PX * offered.length) - 20 }}
    >
      {offered.map((action) => (
        <div key={action.value} className="relative">
          <button
            type="button"
            role="menuitem"
            data-action={action.value}
            className={cn(
              'flex w-full items-center gap-2 text-left text-sm hover:bg-primary-hover',
              isMobile ? 'whitespace-nowrap rounded-full border border-primaryBorder px-3 py-1' : 'h-10 rounded-md px-2',
            )}
            onMouseDown={(e) => e.preventDefault()}
            onClick={() => pick(action)}
          >
            <Icon icon={action.icon} size="small" />
            <span className="flex-1">{t(`aitool.${action.value}`)}</span>
            {SUBMENUS[action.value] && !isMobile && <Icon icon={qvChrevronRight} size="xsmall" />}
          </button>
          {submenu === action.value && options && (
            <div
              role="menu"
              className={cn(
                'absolute z-20 flex min-w-[180px] flex-col rounded-lg border border-primaryBorder bg-primary p-1 shadow-lg',
                isMobile ? 'bottom-full left-0 mb-1' : 'left-full top-0 ml-1',
              )}
            >
              {options.map(([name, label, flag]) => (
                <button
                  key={name}
                  type="button"
                  role="menuitem"
                  className="flex h-9 items-center gap-2 rounded-md px-2 text-left text-sm hover:bg-primary-hover"
                  onMouseDown={(e) => e.preventDefault()}
                  onClick={() => {
                    setSubmenu(undefined);
                    handleAction(action.value, name.toLowerCase());
                  }}
                >
                  {flag && <span aria-hidden>{flag}</span>}
                  {t(`aitool.${name}`, label)}
                </button>
              ))}
            </div>
          )}
        </div>
      ))}
    </div>
  );
}

export default AiToolMenu;
