import { useTranslation } from 'react-i18next';
import type { Template } from '../../../../js/types';
import { getTemplateKind, useTemplates, type TemplateKind } from '../../../../hooks/use-templates';
import { Button, DropdownMenu, Icon, qvClipboardPlus } from '../../../../vestrel';

export interface TemplatePickerProps {
  kind: TemplateKind;
  onSelect: (template: Template) => void;
  label?: string;
  align?: 'start' | 'center' | 'end';
  disabled?: boolean;
}

/** "Load from template": the team's templates of one kind, for the creation dialogs. */
export function TemplatePicker({ kind, onSelect, label, align = 'end', disabled }: TemplatePickerProps) {
  const { t } = useTranslation();
  const { templates, loading } = useTemplates();
  const mine = templates.filter((x) => getTemplateKind(x) === kind);
  return (
    <DropdownMenu modal={false}>
      <DropdownMenu.Trigger disabled={disabled}>
        <Button variant="ghost" size="xsmall" disabled={disabled} data-testid="template-picker">
          <Icon icon={qvClipboardPlus} size="small" />
          {label ?? t('templates.load_from')}
        </Button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Content position="bottom" align={align} className="max-h-[280px] w-[220px] min-w-[220px] overflow-y-auto">
        {mine.length === 0 && (
          <div className="px-2.5 py-2 text-sm text-tertiaryText">{loading ? t('general.loading') : t('templates.none')}</div>
        )}
        {mine.map((template) => (
          <DropdownMenu.Item key={template.id} onClick={() => onSelect(template)}>
            <span className="truncate">{template.name || t('general.untitled')}</span>
          </DropdownMenu.Item>
        ))}
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}
