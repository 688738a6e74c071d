import { useCallback, useEffect, useRef, useState } from 'react';
import * as Y from 'yjs';
import { WebsocketProvider } from 'y-websocket';
import { isDocEmpty } from '../components/basics/blocknote/content-mirror';
import { CLOSE_CODES, isRefusalCode } from '../utils/close-codes';
import { getCookie } from '../utils/cookies';
import { refreshSession } from '../utils/data-layer/refresh';
import { settingText } from '../utils/settings';
import { useCurrentUser } from './users/use-current-user';

/**
 * The collaboration server's base, ending in "/": the build's setting, else this page's origin with the ws(s) scheme.
 * A body's socket is `<base>collaboration/<room id>?token=…`.
 */
export function collabBaseUrl(): string {
  const configured = settingText(import.meta.env.VITE_COLLAB_URL);
  const base = configured || `${window.location.protocol === 'https:' ? 'wss:' : 'ws:'}//${window.location.host}/`;
  return base.endsWith('/') ? base : `${base}/`;
}

/** How long a connection may take to answer the first sync before the retry panel shows. */
export const LOAD_TIMEOUT_MS = 10000;

export interface YjsConnection {
  provider: WebsocketProvider | null;
  doc: Y.Doc | null;
  isConnected: boolean;
  isSynced: boolean;
  isEmpty: boolean;
  loadFailed: boolean;
}

const CLOSED: YjsConnection = { provider: null, doc: null, isConnected: false, isSynced: false, isEmpty: false, loadFailed: false };

export interface YjsProviderDeps {
  /** Opens the socket; the real provider unless a test gives another. */
  createProvider?: (url: string, room: string, doc: Y.Doc, token: string) => WebsocketProvider;
  refresh?: (sentWith?: string | null) => Promise<void>;
}

const openProvider = (url: string, room: string, doc: Y.Doc, token: string) =>
  new WebsocketProvider(url, room, doc, { connect: true, params: { token } });

/**
 * Opens and owns the collaboration connection of one room: a fresh CRDT document and socket for every room, user
 * and retry, destroyed before the next. The document counts as synced only when the server has answered the first
 * sync step: an editor unlocked on an empty document before that would overwrite the stored body.
 */
export function useYjsProvider(roomId?: string, { createProvider = openProvider, refresh = refreshSession }: YjsProviderDeps = {}) {
  const { user } = useCurrentUser();
  const userId = user?.id;
  const [state, setState] = useState<YjsConnection>(CLOSED);
  const [attempt, setAttempt] = useState(0);
  // A token refusal renews the session once by itself before the retry panel asks the user.
  const renewed = useRef(false);
  const deps = useRef({ createProvider, refresh });
  deps.current = { createProvider, refresh };

  useEffect(() => {
    if (!roomId || !userId) return;
    const doc = new Y.Doc();
    const raw = getCookie('ws-access-token');
    if (!raw) {
      setState({ ...CLOSED, loadFailed: true });
      return () => {
        doc.destroy();
        setState(CLOSED);
      };
    }
    const token = decodeURIComponent(raw);
    const url = `${collabBaseUrl()}collaboration`;
    const provider = deps.current.createProvider(url, roomId, doc, token);
    let synced = false;
    let live = true;
    const update = (patch: Partial<YjsConnection>) => live && setState((s) => ({ ...s, ...patch }));

    provider.on('status', ({ status }: { status: string }) => update({ isConnected: status === 'connected' }));
    provider.on('sync', (isSynced: boolean) => {
      if (!isSynced || synced) return;
      synced = true;
      renewed.current = false;
      update({ isSynced: true, isEmpty: isDocEmpty(doc) });
    });
    // A refusal (44xx) ends the provider's reconnecting, before or after the first sync: without the retry panel
    // the page would wait on a skeleton for ever.
    provider.on('closed', (event: { code: number }) => {
      if (!isRefusalCode(event.code)) return;
      if (event.code === CLOSE_CODES.unauthorized && !renewed.current) {
        renewed.current = true;
        void deps.current.refresh(raw).then(
          () => live && setAttempt((n) => n + 1),
          () => update({ loadFailed: true, isConnected: false }),
        );
        return;
      }
      update({ loadFailed: true, isConnected: false });
    });
    const timer = setTimeout(() => {
      if (!synced) update({ loadFailed: true });
    }, LOAD_TIMEOUT_MS);
    setState({ ...CLOSED, provider, doc });

    return () => {
      live = false;
      clearTimeout(timer);
      provider.disconnect();
      provider.destroy();
      doc.destroy();
      setState(CLOSED);
    };
  }, [roomId, userId, attempt]);

  const retry = useCallback(() => {
    renewed.current = false;
    setState((s) => ({ ...s, loadFailed: false, isSynced: false, isConnected: false }));
    setAttempt((n) => n + 1);
  }, []);

  return { ...state, user, retry };
}
