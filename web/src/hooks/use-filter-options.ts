import { useCallback, useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { useTranslation } from 'react-i18next';
import { GET_TAGS } from '../js/graphql/lists';
import type { Project, Tag, User } from '../js/types';
import { useParams } from './use-params-wrapper';
import { useSpaceData } from './spaces/use-space-data';
import { useCurrentUser } from './users/use-current-user';
import type { DisplayType } from './use-display';

export const FILE_KINDS = ['media', 'photo', 'video', 'story', 'document', 'pdf', 'text', 'folder'] as const;
export const PRIORITIES = ['low', 'normal', 'high', 'urgent'] as const;

export interface PriorityOption {
  id: (typeof PRIORITIES)[number];
  name: string;
}
export type FilterOption = string | User | Tag | Project | PriorityOption;

const NO_TAGS: readonly Tag[] = [];

const capitalise = (v: unknown) => (typeof v === 'string' ? v.charAt(0).toUpperCase() + v.slice(1) : '');

/** Option lists and texts of the display menu's filter. */
export function useFilterOptions(type: DisplayType) {
  const { t } = useTranslation();
  const { project } = useParams();
  const { user } = useCurrentUser();
  const { spaces, space } = useSpaceData({ projectId: project });
  // Lists and tags matter to the tasks filter only; the page has usually cached them already.
  const { data: tagData } = useQuery(GET_TAGS, { variables: { project }, skip: type !== 'task' || !project, fetchPolicy: 'cache-first' });
  const tags = (tagData as { getTags?: Tag[] | null } | undefined)?.getTags ?? NO_TAGS;

  const filterByType = FILE_KINDS;
  const filterByPriority = useMemo<PriorityOption[]>(() => PRIORITIES.map((id) => ({ id, name: t(`taskmanagement.${id}`) })), [t]);
  const filterByUser = useMemo<User[]>(() => (space?.users ?? []).filter(Boolean), [space]);
  const filterByList = useMemo(() => tags.filter((tag) => tag?.isSprint === true), [tags]);
  const spaceTags = useMemo(() => tags.filter((tag) => tag?.isSprint === false), [tags]);
  const filterBySpace = useMemo<Project[]>(() => spaces ?? [], [spaces]);

  const allText = type === 'task' ? t('taskmanagement.alltasks') : type === 'file' ? t('files.allfiles') : t('docs.alldocs');
  const myText = type === 'task' ? t('taskmanagement.mytasks') : t('files.myfiles');
  const fromText = (name: string) => `${type === 'task' ? t('taskmanagement.tasksfrom') : t('files.filesfrom')} ${name}`;

  const getFilterOptions = useCallback(
    (key?: string): readonly FilterOption[] => {
      if (type === 'file') return key === 'type' ? filterByType : filterByUser;
      if (type === 'doc') return filterBySpace;
      if (type === 'task') return key === 'priority' ? filterByPriority : key === 'list' ? filterByList : filterByUser;
      return [];
    },
    [type, filterByType, filterByUser, filterBySpace, filterByPriority, filterByList],
  );

  const getSelectedFilter = useCallback(
    (value: unknown): string => {
      if (value === 'all') return allText;
      if (user?.id && value === user.id) return myText;
      const member = filterByUser.find((u) => u.id === value);
      if (member?.firstname) return fromText(member.firstname);
      if (type === 'task') {
        const list = filterByList.find((l) => l.id === value);
        if (list) return `List ${list.name ?? ''}`;
        const tag = spaceTags.find((g) => g.id === value);
        if (tag) return `${t('taskmanagement.tag')} ${tag.name ?? ''}`;
        const priority = filterByPriority.find((p) => p.id === value);
        if (priority) return `${t('taskmanagement.priority')} ${priority.name}`;
      } else {
        const found = type === 'doc' ? filterBySpace.find((s) => s.id === value) : undefined;
        if (found) return found.name ?? '';
        if (value === 'media') return 'All Media';
        if (value === 'document') return 'All Documents';
      }
      return capitalise(value);
    },
    [allText, myText, user?.id, filterByUser, filterByList, spaceTags, filterByPriority, filterBySpace, type, t],
  );

  const getFilterText = useCallback(
    (option: FilterOption): string => {
      if (option === 'all') return allText;
      if (typeof option === 'object' && option) {
        if ((option as User).__typename === 'User' || 'firstname' in option) {
          const u = option as User;
          if (user?.id && u.id === user.id) return myText;
          if (u.firstname) return fromText(u.firstname);
        }
        // A space (other types) or a list or tag (tasks): its name.
        return 'name' in option ? (option.name ?? '') : '';
      }
      if (type !== 'task' && option === 'media') return 'All Media';
      if (type !== 'task' && option === 'document') return 'All Documents';
      return capitalise(option);
    },
    [allText, myText, user?.id, type, t],
  );

  return { filterByType, filterByPriority, filterByUser, filterByList, filterBySpace, getFilterOptions, getSelectedFilter, getFilterText };
}
