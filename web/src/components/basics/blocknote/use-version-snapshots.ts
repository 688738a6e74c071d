import { useEffect, useMemo, useRef } from 'react';
import type * as Y from 'yjs';
import { useApolloClient } from '@apollo/client/react';
import type { ApolloClient } from '@apollo/client';
import { GET_DOCUMENT_VERSIONS, SET_DOCUMENT_VERSION } from '../../../js/graphql/docs';
import { apiUrl } from '../../../utils/data-layer/config';
import { sendParting } from '../../../utils/data-layer/parting';

export const IDLE_MS = 180000;
export const MAX_SESSION_MS = 720000;

export interface VersionAuthor {
  id: string;
  firstname?: string | null;
  lastname?: string | null;
  profileImg?: string | null;
}

export interface DocumentVersion {
  __typename?: 'DocumentVersion';
  id: string;
  createdAt: string;
  kind: 'edit' | 'ai';
  authors: VersionAuthor[];
}

export interface VersionVariables {
  document: string;
  content: string;
  kind: 'edit' | 'ai';
}

/** Writes the open session of a room at once; one per mounted editor. */
const pendingFlushes = new Map<string, () => Promise<void>>();
/** Sets the AI flag of a room's open session. */
const aiMarkers = new Map<string, () => void>();

/** Settles once the room's open session, if any, has been written. */
export function flushPendingVersion(room: string): Promise<void> {
  return pendingFlushes.get(room)?.() ?? Promise.resolve();
}

/** Marks the room's open session as changed by the assistant. */
export function markAiEditFor(room: string): void {
  aiMarkers.get(room)?.();
}

export interface SessionDeps {
  /** The body on screen as JSON. */
  content: () => string;
  /** The normal path: resolves when written (failures are swallowed by the caller). */
  write: (variables: VersionVariables) => Promise<void>;
  /** The parting path, for a page that is going away. */
  part: (variables: VersionVariables) => void;
  now?: () => number;
}

/**
 * One editor's editing sessions: a local change opens one, three idle minutes or twelve minutes of work end it,
 * and each end writes the body as a version unless it equals the last one this editor wrote.
 */
export function createVersionSession(room: string, deps: SessionDeps) {
  const now = deps.now ?? Date.now;
  let idle: ReturnType<typeof setTimeout> | null = null;
  let startedAt: number | null = null;
  let lastWritten: string | null = null;
  let ai = false;

  /** Ends the session; returns what to write, or nothing when the body is the one last written. */
  const end = (): VersionVariables | null => {
    if (idle) clearTimeout(idle);
    idle = null;
    startedAt = null;
    const content = deps.content();
    const kind = ai ? 'ai' : 'edit';
    ai = false;
    if (content === lastWritten) return null;
    lastWritten = content;
    return { document: room, content, kind };
  };
  const write = async () => {
    const vars = end();
    if (vars) await deps.write(vars).catch(() => undefined);
  };

  return {
    /** A change made in this client. */
    edited() {
      const at = now();
      if (startedAt === null) startedAt = at;
      else if (at - startedAt >= MAX_SESSION_MS) {
        void write();
        startedAt = at;
      }
      if (idle) clearTimeout(idle);
      idle = setTimeout(() => void write(), IDLE_MS);
    },
    markAi() {
      ai = true;
    },
    pending: () => idle !== null,
    /** Writes the open session now; nothing without one. */
    flush: () => (idle ? write() : Promise.resolve()),
    /** The page is going away: the open session leaves through the parting path. */
    leave() {
      if (!idle) return;
      const vars = end();
      if (vars) deps.part(vars);
    },
  };
}

/** Posts the version straight to the API, marked to outlive the page when small enough. */
export function sendPartingVersion(variables: VersionVariables, root = apiUrl()): void {
  sendParting(SET_DOCUMENT_VERSION, { ...variables }, root);
}

/** Writes a version and puts it first in the cached list of its document. */
export async function writeVersion(client: ApolloClient, variables: VersionVariables) {
  const { data } = await client.mutate<{ setDocumentVersion: DocumentVersion | null }>({
    mutation: SET_DOCUMENT_VERSION,
    variables,
    context: { silentError: true },
  });
  const version = data?.setDocumentVersion;
  if (!version) return;
  client.cache.updateQuery<{ getDocumentVersions: DocumentVersion[] }>(
    { query: GET_DOCUMENT_VERSIONS, variables: { document: variables.document } },
    (cached) =>
      cached?.getDocumentVersions
        ? { getDocumentVersions: [version, ...cached.getDocumentVersions.filter((v) => v.id !== version.id)] }
        : undefined,
  );
}

interface SnapshotEditor {
  document: unknown;
}

/** Writes versions of the body this editor changes; not for drafts (`temp`) or an editor without a connection. */
export function useVersionSnapshots({
  id,
  editor,
  doc,
  provider,
}: {
  id?: string;
  editor?: SnapshotEditor | null;
  doc?: Y.Doc | null;
  provider?: object | null;
}) {
  const client = useApolloClient();
  const session = useRef<ReturnType<typeof createVersionSession> | null>(null);

  useEffect(() => {
    if (!id || id === 'temp' || !editor || !doc || !provider) return;
    const s = createVersionSession(id, {
      content: () => JSON.stringify(editor.document),
      write: (v) => writeVersion(client, v),
      part: (v) => sendPartingVersion(v),
    });
    session.current = s;
    const onUpdate = (_update: Uint8Array, origin: unknown) => {
      if (origin !== provider) s.edited();
    };
    const onHide = () => s.leave();
    const onVisibility = () => {
      if (document.visibilityState === 'hidden') s.leave();
    };
    doc.on('update', onUpdate);
    window.addEventListener('pagehide', onHide);
    document.addEventListener('visibilitychange', onVisibility);
    pendingFlushes.set(id, s.flush);
    aiMarkers.set(id, s.markAi);
    return () => {
      doc.off('update', onUpdate);
      window.removeEventListener('pagehide', onHide);
      document.removeEventListener('visibilitychange', onVisibility);
      if (pendingFlushes.get(id) === s.flush) pendingFlushes.delete(id);
      if (aiMarkers.get(id) === s.markAi) aiMarkers.delete(id);
      session.current = null;
      void s.flush();
    };
  }, [id, editor, doc, provider, client]);

  return useMemo(() => ({ markAiEdit: () => session.current?.markAi() }), []);
}
