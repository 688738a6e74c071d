import { useTranslation } from 'react-i18next';
import { generateCuid } from '../../../../utils/optimistic';
import { Button, Dialog, DropdownMenu, Icon, qvClose, qvPlus } from '../../../../vestrel';
import { stateIcon } from '../../../basics/menus/StateIconMenu';

/** A state in the builder: a client id, a name and an icon code. */
export interface BuilderState {
  id: string;
  name: string;
  icon: number;
}

export const STATE_ICON_OPTIONS = [1, 3, 4, 5, 7, 9] as const;

export const newBuilderState = (name = '', icon = 1): BuilderState => ({ id: generateCuid(), name, icon });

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
    <Dialog open={open} onOpenChange={(next) => !next && onClose()}>
      <Dialog.Content className="z-[1100] w-[460px] max-w-[92vw] max-h-[80vh] gap-3 overflow-y-auto" aria-describedby={undefined}>
        <Dialog.Title>{`${editing ? t('general.edit') : t('general.create')} · ${t('templates.space_title')}`}</Dialog.Title>
        <p className="text-sm text-secondaryText">{t('templates.space_hint')}</p>
        <label className="flex w-full flex-col gap-1 text-sm font-medium">
          {t('general.name')}
          <input
            autoFocus
            data-testid="space-template-name"
            className="h-9 rounded-md border border-primaryBorder bg-primary px-2 text-sm outline-none focus:border-blue"
            placeholder={t('templates.space_name_placeholder')}
            value={name}
            onChange={(e) => setName(e.target.value)}
          />
        </label>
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
        <div className="flex w-full justify-end gap-2">
          <Button variant="secondary" size="small" onClick={onClose}>
            {t('general.cancel')}
          </Button>
          <Button size="small" disabled={!name.trim() || saving} isLoading={saving} onClick={onSave}>
            {editing ? t('general.save') : t('general.create')}
          </Button>
        </div>
      </Dialog.Content>
    </Dialog>
  );
}
