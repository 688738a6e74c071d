import { useTranslation } from 'react-i18next';
import type { DisplayType } from '../../../../hooks/use-display';
import { useFilterOptions, type FilterOption, type PriorityOption } from '../../../../hooks/use-filter-options';
import { useTagData } from '../../../../hooks/tags/use-tag-data';
import { useParams } from '../../../../hooks/use-params-wrapper';
import type { Project, User } from '../../../../js/types';
import { DropdownMenu, Icon, qvFlag } from '../../../../vestrel';
import { SpaceAvatar } from '../../SpaceAvatar';
import { UserAvatar } from '../../UserAvatar';
import { PRIORITIES } from '../priority';
import { Choice, DisplayRow, type DisplayPartProps } from './shared';
import { TagsFilter } from './TagsFilter';

type Entry = 'user' | 'priority' | 'list' | 'tag' | 'type' | 'space';

const ENTRIES: Record<DisplayType, readonly Entry[]> = {
  task: ['user', 'priority', 'list', 'tag'],
  file: ['type', 'user'],
  doc: ['space'],
  folder: ['space'],
};

/** The filter value an option stands for: its id (a priority's id is its name), or the option's text. */
export function optionValue(option: FilterOption): string {
  return typeof option === 'string' ? option : option.id;
}

/** The kind whose option lists a page kind uses. */
export const optionsKind = (type: DisplayType): DisplayType => (type === 'folder' ? 'doc' : type);

function OptionLook({ entry, option }: { entry: Entry; option: FilterOption }) {
  if (entry === 'user') return <UserAvatar user={option as User} />;
  if (entry === 'space') return <SpaceAvatar space={option as Project} />;
  if (entry === 'priority') {
    const value = PRIORITIES.find((p) => p.key === `taskmanagement.${(option as PriorityOption).id}`);
    return <Icon icon={qvFlag} size="small" color={value?.color} />;
  }
  return null;
}

/** "Filter By": all items, or those of one user, priority, list, tag, file kind or space. */
export function FilterMenu({ type, filters, onChange }: DisplayPartProps) {
  const { t } = useTranslation();
  const { project } = useParams();
  const kind = optionsKind(type);
  const { getFilterOptions, getSelectedFilter, getFilterText } = useFilterOptions(kind);
  const { spaceTags } = useTagData({ projectId: project, skip: type !== 'task' || !project });
  const current = filters.filter ?? 'all';
  const choose = (value: string) => onChange({ ...filters, filter: value });

  return (
    <DisplayRow testId="display-filter" label={t('general.filterby')} value={getSelectedFilter(current)} marked={current !== 'all'}>
      <Choice current={current === 'all'} onSelect={() => choose('all')}>
        {t('display.all')}
      </Choice>
      {ENTRIES[type].map((entry) => {
        const options = entry === 'tag' ? spaceTags : getFilterOptions(entry);
        return (
          <DropdownMenu.Sub key={entry}>
            <DropdownMenu.SubTrigger>{t(`display.filter_${entry}`)}</DropdownMenu.SubTrigger>
            <DropdownMenu.SubContent>
              {options.length === 0 ? (
                <DropdownMenu.Item disabled>{t(`display.none_${entry}`)}</DropdownMenu.Item>
              ) : entry === 'tag' ? (
                <TagsFilter tags={spaceTags} onSelect={(tag) => choose(tag.id)} />
              ) : (
                options.map((option) => {
                  const value = optionValue(option);
                  return (
                    <Choice key={value} current={value === current} onSelect={() => choose(value)}>
                      <OptionLook entry={entry} option={option} />
                      <span className="truncate">{entry === 'priority' ? (option as PriorityOption).name : getFilterText(option)}</span>
                    </Choice>
                  );
                })
              )}
            </DropdownMenu.SubContent>
          </DropdownMenu.Sub>
        );
      })}
    </DisplayRow>
  );
}
