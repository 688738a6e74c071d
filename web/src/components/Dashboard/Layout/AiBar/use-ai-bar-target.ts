import { useEffect, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation } from 'react-router';
import { useFragment, useQuery } from '@apollo/client/react';
import { gql } from '@apollo/client';
import { GET_WALL } from '../../../../js/graphql/docs';
import { GET_EVENT } from '../../../../js/graphql/events';
import { GET_TASK } from '../../../../js/graphql/tasks';
import type { Event, File as FileRecord, Task, Wall } from '../../../../js/types';
import { useSpaceData } from '../../../../hooks/spaces/use-space-data';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { useAiBarStore } from '../../../stores/ai-bar-state';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { resolveSection, type AiBarSection, type AiBarTarget } from './scopes';
import { useDocSelection } from './use-doc-selection';

const QUOTE_CHARS = 32;

// The previewed file mostly came with a list, never through its own query: its record holds the name.
const FILE_NAME = gql`
  fragment AiBarFileName on File {
    id
    name
  }
`;

/** A dialog's record: its id, a name when it carries one, and for a task possibly the task itself. */
type DialogRecord = { id?: string; name?: string | null; title?: string | null; aiTask?: { id?: string; name?: string | null } } | undefined;

/** Reads a name from the cache only: the bar never fetches to label a chip. */
function useCachedName<T>(query: Parameters<typeof useQuery>[0], variables: Record<string, string> | undefined, pick: (data: T) => string | null | undefined) {
  const { data } = useQuery(query, { variables, skip: !variables, fetchPolicy: 'cache-only' });
  return data ? pick(data as T) : undefined;
}

export interface SelectionHost {
  kind: 'doc' | 'task';
  itemId: string;
  editorId: string;
}

/** What the bar asks about on this screen: the offered targets, the current one and the selection it may quote. */
export function useAiBarTarget({ meetingLabel }: { meetingLabel?: string } = {}) {
  const { t } = useTranslation();
  const { pathname } = useLocation();
  const { project, category, id2 } = useParams();
  const modal = useDashboardStore((s) => s.modal);
  const gallery = useDashboardStore((s) => s.gallery);
  const targetOverride = useAiBarStore((s) => s.targetOverride);
  const inMeeting = meetingLabel !== undefined;
  const section: AiBarSection = resolveSection(category);

  const dialog = modal?.file as DialogRecord;
  const taskId = modal?.type === 'task' ? (dialog?.aiTask?.id ?? dialog?.id) : undefined;
  const eventId = modal?.type === 'event' ? dialog?.id : undefined;
  const fileId = gallery?.fileId;
  const docId = category === 'docs' && pathname.includes('/d/') ? id2 : undefined;

  const taskName = useCachedName<{ getTask: Task | null }>(GET_TASK, taskId ? { id: taskId } : undefined, (d) => d.getTask?.name);
  const eventName = useCachedName<{ getEvent: Event | null }>(GET_EVENT, eventId ? { id: eventId } : undefined, (d) => d.getEvent?.title);
  const fileName = useFragment<Pick<FileRecord, 'id' | 'name'>>({ fragment: FILE_NAME, from: fileId ? { __typename: 'File', id: fileId } : null }).data?.name;
  const docName = useCachedName<{ getWall: Wall | null }>(GET_WALL, docId ? { id: docId } : undefined, (d) => d.getWall?.title);
  const { space } = useSpaceData({ projectId: inMeeting ? undefined : project });

  const selection = useDocSelection({ enabled: !!docId || !!taskId });
  const { selectedText, selectionVersion } = selection;

  // A fresh selection wins the bar back, even after the user pointed it elsewhere.
  useEffect(() => {
    if (selectionVersion > 0) useAiBarStore.getState().setTargetOverride(undefined);
  }, [selectionVersion]);

  const untitled = t('ai_bar.target.untitled');
  const named = (name?: string | null) => name || untitled;
  const spaceId = inMeeting ? undefined : project;

  const result = useMemo(() => {
    let entity: AiBarTarget | undefined;
    if (taskId) entity = { kind: 'task', label: named(dialog?.aiTask?.name ?? dialog?.name ?? taskName), itemId: taskId, editorId: taskId, spaceId };
    else if (eventId) entity = { kind: 'event', label: named(dialog?.title ?? dialog?.name ?? eventName), itemId: eventId, spaceId };
    else if (fileId) entity = { kind: 'file', label: named(fileName), itemId: fileId, spaceId };
    else if (docId) entity = { kind: 'doc', label: named(docName), itemId: docId, editorId: docId, spaceId };

    // A task dialog covers the page: a selection while it is open is in its description.
    const selectionHost: SelectionHost | undefined = taskId
      ? { kind: 'task', itemId: taskId, editorId: taskId }
      : docId
        ? { kind: 'doc', itemId: docId, editorId: docId }
        : undefined;
    const spaceTarget: AiBarTarget | undefined = spaceId && space ? { kind: 'space', label: space.name ?? '', spaceId } : undefined;
    const meetingTarget: AiBarTarget | undefined = inMeeting ? { kind: 'meeting', label: meetingLabel ?? '' } : undefined;
    const selectionTarget: AiBarTarget | undefined =
      selectedText && selectionHost
        ? {
            kind: 'selection',
            label: selectedText.length > QUOTE_CHARS ? `${selectedText.slice(0, QUOTE_CHARS)}…` : selectedText,
            itemId: selectionHost.itemId,
            editorId: selectionHost.editorId,
            spaceId,
          }
        : undefined;
    const workspace: AiBarTarget = { kind: 'workspace', label: t('ai_bar.target.all_spaces_label') };

    const targets = [workspace, spaceTarget, meetingTarget, entity, selectionTarget].filter((x): x is AiBarTarget => !!x);
    const preferred = selectionTarget ?? meetingTarget ?? entity ?? spaceTarget ?? workspace;
    const target = (targetOverride && targets.find((x) => x.kind === targetOverride)) || preferred;
    return { targets, target, selectionHost };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [taskId, eventId, fileId, docId, taskName, eventName, fileName, docName, dialog, space, spaceId, inMeeting, meetingLabel, selectedText, targetOverride, t]);

  return {
    section,
    ...result,
    spaceId,
    docId,
    selectedText,
    selectionRange: selection.selectionRange,
    isPainted: selection.isPainted,
  };
}
