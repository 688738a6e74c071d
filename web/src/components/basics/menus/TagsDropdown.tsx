import { useTranslation } from 'react-i18next';
import type { Tag, Task } from '../../../js/types';
import { useParams } from '../../../hooks/use-params-wrapper';
import { useTagCreate } from '../../../hooks/tags/use-tag-create';
import { useTagData } from '../../../hooks/tags/use-tag-data';
import { useTagDelete } from '../../../hooks/tags/use-tag-delete';
import { cn, DropdownMenu, Icon, qvClose, qvPlus, qvTag } from '../../../vestrel';

type TagRef = Pick<Tag, 'id'> & Partial<Tag>;

export interface TagsDropdownProps {
  task: Pick<Task, 'id'> & { tags?: TagRef[] | null; project?: { id: string } | null };
  edit: (change: { id: string; tags: TagRef[] }) => void;
  variant?: 'taskview' | 'card';
}

/** A tag's short name: its name, or the end of its id when it has none. */
export const tagLabel = (tag: TagRef) => tag.name || tag.id.slice(-4);

function Chip({ tag, small }: { tag: TagRef; small?: boolean }) {
  return (
    <span
      data-testid="tag-chip"
      className={cn('inline-flex max-w-[120px] items-center truncate rounded-sm px-1.5 text-black', small ? 'h-4 text-[10px]' : 'h-5 text-xs', !tag.color && 'bg-secondary')}
      style={tag.color ? { background: tag.color } : undefined}
    >
      {tagLabel(tag)}
    </span>
  );
}

/** A task's tags: chips of those it carries, and a menu of the space's tags to add, remove, create or delete. */
export function TagsDropdown({ task, edit, variant = 'taskview' }: TagsDropdownProps) {
  const { t } = useTranslation();
  const { project: routeSpace } = useParams();
  const projectId = task.project?.id ?? routeSpace;
  const { spaceTags } = useTagData({ projectId });
  const { handleNewTag } = useTagCreate({ projectId });
  const { handleDeleteTag } = useTagDelete({ projectId });
  const carried = (task.tags ?? []).filter(Boolean);
  const carriedIds = new Set(carried.map((x) => x.id));
  const known = spaceTags.filter((x) => carriedIds.has(x.id));

  const toggle = (tag: Tag) =>
    edit({ id: task.id, tags: carriedIds.has(tag.id) ? carried.filter((x) => x.id !== tag.id) : [...carried, tag] });

  let trigger;
  if (variant === 'card') {
    if (!carried.length) return null;
    const shown = carried.slice(0, 2).map((x) => spaceTags.find((s) => s.id === x.id) ?? x);
    trigger = (
      <button type="button" data-testid="tags-trigger" className="flex items-center gap-1">
        {shown.map((x) => (
          <Chip key={x.id} tag={x} small />
        ))}
        {carried.length > 2 && <span className="text-[10px] text-tertiaryText">{`+${carried.length - 2}`}</span>}
      </button>
    );
  } else {
    trigger = (
      <button type="button" data-testid="tags-trigger" className="flex flex-wrap items-center gap-1 text-sm">
        {known.length ? known.map((x) => <Chip key={x.id} tag={x} />) : <span className="text-tertiaryText">{t('taskmanagement.notags')}</span>}
      </button>
    );
  }

  return (
    <DropdownMenu>
      <DropdownMenu.Trigger>{trigger}</DropdownMenu.Trigger>
      <DropdownMenu.Content className="max-h-[300px]">
        {spaceTags.map((tag) => (
          <DropdownMenu.Item
            key={tag.id}
            data-testid="tag-option"
            data-selected={carriedIds.has(tag.id) || undefined}
            className={cn('group', carriedIds.has(tag.id) && 'bg-selected')}
            onSelect={(e) => e.preventDefault()}
            onClick={() => toggle(tag)}
          >
            <span className="size-2.5 shrink-0 rounded-full" style={{ background: tag.color ?? undefined }} />
            <span className="truncate">{tagLabel(tag)}</span>
            <button
              type="button"
              aria-label={`${t('general.delete')} ${tagLabel(tag)}`}
              className="ml-auto hidden group-hover:flex"
              onClick={(e) => {
                e.stopPropagation();
                handleDeleteTag(tag);
              }}
            >
              <Icon icon={qvClose} size="xsmall" />
            </button>
          </DropdownMenu.Item>
        ))}
        <DropdownMenu.Item
          onClick={() =>
            handleNewTag(false, (id) => {
              const made = { __typename: 'Tag' as const, id };
              edit({ id: task.id, tags: [...carried, made] });
            })
          }
        >
          <Icon icon={qvPlus} size="small" />
          <span>{t('taskmanagement.createnewtag')}</span>
          <Icon icon={qvTag} size="small" className="ml-auto" color="tertiaryText" />
        </DropdownMenu.Item>
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}
