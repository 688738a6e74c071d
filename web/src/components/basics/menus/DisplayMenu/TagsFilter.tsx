import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { Tag } from '../../../../js/types';
import { getTagColor } from '../../../../utils/constants';
import { DropdownMenu, Icon, qvClose } from '../../../../vestrel';
import { MenuSearchInput } from '../MenuSearchInput';

const SHOWN = 10;

/** Tags whose name holds the search text (any case), at most ten. */
export function matchingTags(tags: readonly Tag[], search: string): Tag[] {
  const text = search.trim().toLowerCase();
  return tags.filter((tag) => (tag.name ?? '').toLowerCase().includes(text)).slice(0, SHOWN);
}

/** A search over the space's tags, each a round chip in its colours; choosing one filters by it. */
export function TagsFilter({ tags, onSelect }: { tags: readonly Tag[]; onSelect: (tag: Tag) => void }) {
  const { t } = useTranslation();
  const [search, setSearch] = useState('');
  const shown = matchingTags(tags, search);
  return (
    <div className="flex w-[260px] flex-col gap-2 p-1" data-testid="tags-filter">
      <div className="relative">
        <MenuSearchInput value={search} placeholder={t('general.search')} onChange={(e) => setSearch(e.target.value)} />
        {search && (
          <button type="button" aria-label="Clear" className="absolute top-1/2 right-2 -translate-y-1/2" onClick={() => setSearch('')}>
            <Icon icon={qvClose} size="xsmall" />
          </button>
        )}
      </div>
      <div className="flex flex-wrap gap-1.5">
        {shown.map((tag) => {
          const ink = getTagColor(tag.color ?? '');
          return (
            <DropdownMenu.Item
              key={tag.id}
              version="basic"
              data-testid="tags-filter-chip"
              onClick={() => onSelect(tag)}
              className="h-6 cursor-pointer gap-1 rounded-full px-2.5 text-xs font-medium lowercase data-[highlighted]:ring-2 data-[highlighted]:ring-blue"
              style={{ background: tag.color ?? undefined, color: ink }}
            >
              <span
                aria-hidden
                className="size-3 shrink-0"
                style={{ background: ink, mask: 'url(/images/basic/Tag.svg) center / contain no-repeat', WebkitMask: 'url(/images/basic/Tag.svg) center / contain no-repeat' }}
              />
              {tag.name}
            </DropdownMenu.Item>
          );
        })}
      </div>
    </div>
  );
}
