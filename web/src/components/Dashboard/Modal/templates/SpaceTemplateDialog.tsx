import { useTranslation } from 'react-i18next';
import { generateCuid } from '../../../../utils/optimistic';
import { DropdownMenu, Icon, qvClose, qvPlus } from '../../../../vestrel';
import { BuilderFrame } from './BuilderFrame';
import { stateIcon } from '../../../basics/menus/StateIconMenu';

/** A state in the builder: a client id, a name and an icon code. */
export interface BuilderState {
  id: string;
  name: string;
  icon: number;
}

export const STATE_ICON_OPTIONS = [1, 3, 4, 5, 7, 9] as const;

export const newBuilderState = (name = '', icon = 1): BuilderState => ({ id: generateCuid(), name, icon });

/** The workflow states a new space template starts with. */
export const DEFAULT_STATES = [
  { name: 'Backlog', icon: 1 },
  { name: 'In Progress', icon: 3 },
  { name: 'Reviewing', icon: 4 },
  { name: 'Done', icon: 7 },
] as const;

export interface SpaceTemplateDialogProps {
  open: boolean;
  editing?: boolean;
  name: string;
  setName: (name: string) => void;
  states: BuilderState[];
  setStates: (states: BuilderState[]) => void;
  saving?: boolean;
  onSave: () => void;
  onClose: () => void;
}

/** The space-template builder: a name and the workflow states a space starts with. */
export function SpaceTemplateDialog({ open, editing, name, setName, states, setStates, saving, onSave, onClose }: SpaceTemplateDialogProps) {
  const { t } = useTranslation();
  const change = (id: string, part: Partial<BuilderState>) => setStates(states.map((s) => (s.id === id ? { ...s, ...part } : s)));
  return (
    <BuilderFrame
      open={open}
      editing={editing}
      title={t('templates.space_title')}
      hint={t('templates.space_hint')}
      name={name}
      setName={setName}
      namePlaceholder={t('templates.space_name_placeholder')}
      nameTestId="space-template-name"
      saving={saving}
      onSave={onSave}
      onClose={onClose}
      className="max-h-[80vh] overflow-y-auto"
    >
        <div className="flex w-full flex-col gap-1 text-sm font-medium">
          {t('templates.states')}
          {states.map((s) => (
            <div key={s.id} data-testid="template-state" className="group flex items-center gap-2">
              <DropdownMenu>
                <DropdownMenu.Trigger>
                  <button type="button" aria-label={`icon ${s.icon}`} className="flex size-8 items-center justify-center rounded-sm hover:bg-hover">
                    {stateIcon(s.icon)}
                  </button>
                </DropdownMenu.Trigger>
                <DropdownMenu.Content className="grid w-[120px] min-w-[120px] grid-cols-3 gap-1">
                  {STATE_ICON_OPTIONS.map((code) => (
                    <DropdownMenu.Item key={code} version="basic" className="size-8 rounded-sm hover:bg-hover" onClick={() => change(s.id, { icon: code })}>
                      {stateIcon(code)}
                    </DropdownMenu.Item>
                  ))}
                </DropdownMenu.Content>
              </DropdownMenu>
              <input
                className="h-8 flex-1 rounded-md border border-primaryBorder bg-primary px-2 text-sm outline-none focus:border-blue"
                placeholder={t('templates.state_name_placeholder')}
                value={s.name}
                onChange={(e) => change(s.id, { name: e.target.value })}
              />
              <button type="button" aria-label={t('general.delete')} className="invisible group-hover:visible" onClick={() => setStates(states.filter((x) => x.id !== s.id))}>
                <Icon icon={qvClose} size="xsmall" />
              </button>
            </div>
          ))}
          <button type="button" className="flex w-fit items-center gap-1 text-sm text-secondaryText hover:text-primaryText" onClick={() => setStates([...states, newBuilderState()])}>
            <Icon icon={qvPlus} size="xsmall" />
            {t('templates.add_state')}
          </button>
        </div>
        <p className="text-xs text-tertiaryText">{t('templates.space_lists_note')}</p>
    </BuilderFrame>
  );
}
