import { useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_TAGS } from '../../js/graphql/lists';
import type { Tag } from '../../js/types';

const NONE: Tag[] = [];

/** A space's tags and lists (`isSprint` tells them apart); the pseudo space `overview` asks for nothing. */
export function useTagData({ projectId, skip = false }: { projectId?: string | null; skip?: boolean } = {}) {
  const { data, loading, error } = useQuery(GET_TAGS, {
    variables: projectId ? { project: projectId } : {},
    skip: skip || projectId === 'overview',
  });
  const allTags = ((data as { getTags?: Tag[] | null } | undefined)?.getTags ?? NONE) as Tag[];
  const lists = useMemo(() => allTags.filter((t) => t?.isSprint === true), [allTags]);
  const spaceTags = useMemo(() => allTags.filter((t) => t?.isSprint === false), [allTags]);
  return { allTags, lists, spaceTags, loading, error };
}
