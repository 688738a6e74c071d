import { createReactInlineContentSpec } from '@blocknote/react';
import { useApolloClient } from '@apollo/client/react';
import type { File as FileRecord, Project, Task, Wall } from '../../../js/types';
import { findDocInCache, findFileInCache, findTaskInCache } from '../../../utils/cache-update';
import { useSpaceData } from '../../../hooks/spaces/use-space-data';
import { useUsers } from '../../../hooks/users/use-users';
import { findMember, MentionBadgeView, type MentionEntities } from './MentionBadge';

/** The entity a mention in a body points at, from the lists the workspace holds. */
function useListedEntity(type: string, id: string, label: string): MentionEntities {
  const client = useApolloClient();
  const { users } = useUsers({ fetchPolicy: 'cache-only' });
  const { spaces } = useSpaceData();
  switch (type) {
    case 'user':
      return { user: findMember(users, id, label) };
    case 'task':
      return { task: (findTaskInCache(client, id) as Task | null) ?? undefined };
    case 'space':
      return { space: spaces?.find((p: Project) => p.id === id) ?? spaces?.find((p: Project) => p.name === label) };
    case 'doc':
      return { doc: (findDocInCache(client, id) as Wall | null) ?? undefined };
    case 'file':
      return { file: (findFileInCache(client, id) as FileRecord | null) ?? undefined };
    default:
      return {};
  }
}

function EditorMention({ type, id, label }: { type: string; id: string; label: string }) {
  const found = useListedEntity(type, id, label);
  return (
    <span contentEditable={false} className="inline-block" data-mention-id={id}>
      <MentionBadgeView type={type} label={label} {...found} />
    </span>
  );
}

/** The inline node `mention`: a person, task, space, doc, file or the assistant, with no editable text of its own. */
export const Mention = createReactInlineContentSpec(
  {
    type: 'mention',
    propSchema: {
      type: { default: 'user' },
      id: { default: '' },
      label: { default: '' },
    },
    content: 'none',
  },
  {
    render: ({ inlineContent }) => <EditorMention {...inlineContent.props} />,
  },
);
