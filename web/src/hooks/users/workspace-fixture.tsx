// Test fixture: a real normalised cache behind a scripted server, a router and
// a signed-in cookie, so the workspace hooks run as they do in the page.
import type { ReactNode } from 'react';
import { ApolloClient, ApolloLink } from '@apollo/client';
import { ApolloProvider } from '@apollo/client/react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router';
import { Observable } from 'rxjs';
import { getMainDefinition } from '@apollo/client/utilities';
import { afterEach, beforeEach, vi, type MockInstance } from 'vitest';
import { useDashboardStore } from '../../components/stores/dashboard-state';
import { createCache } from '../../utils/data-layer/persistence';
import { SHOW_TOAST_EVENT, type ToastParams } from '../../vestrel/service/dialog-context';
import { teamPage } from '../teams/team-host';

export type Handler = (variables: Record<string, unknown>) => unknown;

export interface FakeServer {
  client: ApolloClient;
  calls: Array<{ operation: string; variables: Record<string, unknown> }>;
  /** Answers of this operation wait until `release` is called. */
  hold(operation: string): { release: () => void };
  location: { pathname: string; search: string };
  /** Sends a payload to every open subscription of root field `field`; answers how many got it. */
  push(field: string, payload: unknown): number;
}

export const SEED_TEAM = '5eed00000000000000000001';
export const ME = '5eed0000000000000000000a';
export const ALEX = '5eed0000000000000000000b';

export const user = (id: string, firstname: string, extra: Record<string, unknown> = {}) => ({
  __typename: 'User',
  id,
  firstname,
  lastname: 'Test',
  email: `${firstname.toLowerCase()}@example.test`,
  profileImg: null,
  isAuth: true,
  ...extra,
});

export function fullUser(id: string, firstname: string, extra: Record<string, unknown> = {}) {
  return {
    ...user(id, firstname),
    language: 'en',
    theme: 'default',
    settings: [],
    role: null,
    logged: true,
    login: 'email',
    createdAt: '2026-01-01T00:00:00.000Z',
    deviceId: null,
    onboardingChecklist: null,
    ...extra,
  };
}

export function team(id: string, name: string, url: string | null, members: string[], extra: Record<string, unknown> = {}) {
  return {
    __typename: 'Team',
    id,
    name,
    url,
    logo: null,
    storage: 0,
    ambientAnswers: false,
    brainMention: false,
    reportsAi: false,
    meetingAssistant: false,
    onboarding: {
      __typename: 'TeamOnboarding',
      role: 'Engineering',
      teamSize: '2-10',
      workType: [],
      currentTools: [],
      interestedFeatures: [],
      setupWorkspace: true,
      configureWorkspace: true,
      initialModal: true,
      createdAt: null,
      updatedAt: null,
    },
    users: members.map((m) => ({ __typename: 'User', id: m })),
    createdAt: '2026-01-01T00:00:00.000Z',
    ...extra,
  };
}

export function space(id: string, name: string, members: string[], extra: Record<string, unknown> = {}) {
  return {
    __typename: 'Project',
    id,
    name,
    isPersonal: false,
    logo: null,
    color: '#47A1ED',
    position: 0,
    updated: null,
    unread: 0,
    lastMessage: null,
    createdAt: '2026-01-01T00:00:00.000Z',
    deletedAt: null,
    users: members.map((m) => ({ __typename: 'User', id: m, isAuth: true })),
    ...extra,
  };
}

export function signIn(id = ME): void {
  document.cookie = `user=${encodeURIComponent(JSON.stringify({ id, email: 'me@example.test' }))}; path=/`;
}

export function signOut(): void {
  document.cookie = 'user=; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/';
}

/**
 * For each test of the calling file: signed in, no dialog open, the toasts
 * shown collected and full page loads stubbed (`assign` records them).
 */
export function watchSignedInPage() {
  const page = { toasts: [] as ToastParams[], assign: undefined as unknown as MockInstance<(url: string) => void> };
  const onToast = (e: Event) => page.toasts.push((e as CustomEvent<ToastParams>).detail);
  beforeEach(() => {
    signIn();
    page.toasts.length = 0;
    window.addEventListener(SHOW_TOAST_EVENT, onToast);
    page.assign = vi.spyOn(teamPage, 'assign').mockImplementation(() => undefined);
    useDashboardStore.getState().setModal();
  });
  afterEach(() => {
    signOut();
    window.removeEventListener(SHOW_TOAST_EVENT, onToast);
    vi.restoreAllMocks();
    vi.unstubAllEnvs();
  });
  return page;
}

/** A client whose server answers root fields from `handlers` (an Error answers as a GraphQL error). */
export function fakeServer(handlers: Record<string, Handler>): FakeServer {
  const held = new Map<string, Promise<void>>();
  const subscribers = new Map<string, Set<{ next: (value: never) => void }>>();
  const server: FakeServer = {
    calls: [],
    location: { pathname: '/', search: '' },
    hold(operation) {
      let release!: () => void;
      held.set(operation, new Promise<void>((r) => (release = r)));
      return { release: () => release() };
    },
    push(field, payload) {
      const open = [...(subscribers.get(field) ?? [])];
      open.forEach((observer) => observer.next({ data: { [field]: payload } } as never));
      return open.length;
    },
    client: undefined as never,
  };
  const link = new ApolloLink(
    (operation) =>
      new Observable((observer) => {
        const variables = { ...operation.variables };
        server.calls.push({ operation: operation.operationName ?? '', variables });
        const definition = getMainDefinition(operation.query);
        if (definition.kind === 'OperationDefinition' && definition.operation === 'subscription') {
          const first = definition.selectionSet.selections[0];
          const field = first.kind === 'Field' ? first.name.value : '';
          const open = subscribers.get(field) ?? new Set();
          subscribers.set(field, open);
          open.add(observer);
          return () => {
            open.delete(observer);
          };
        }
        void (held.get(operation.operationName ?? '') ?? Promise.resolve())
          .then(() => {
            const definition = getMainDefinition(operation.query);
            const first = definition.selectionSet.selections[0];
            const field = first.kind === 'Field' ? first.name.value : '';
            if (!handlers[field]) throw new Error(`no handler for ${operation.operationName}`);
            const answer = handlers[field](variables);
            if (answer instanceof Error) observer.next({ errors: [{ message: answer.message }] } as never);
            else observer.next({ data: { [field]: answer } } as never);
            observer.complete();
          })
          .catch((error) => observer.error(error));
      }),
  );
  server.client = new ApolloClient({ link, cache: createCache() });
  return server;
}

function LocationProbe({ server }: { server: FakeServer }) {
  const location = useLocation();
  server.location = { pathname: location.pathname, search: location.search };
  return null;
}

/** A `renderHook` wrapper: the server's client, a router at `route`, the workspace routes. */
export function wrapper(server: FakeServer, route = '/overview') {
  return function Wrapper({ children }: { children: ReactNode }) {
    const element = (
      <>
        {children}
        <LocationProbe server={server} />
      </>
    );
    return (
      <ApolloProvider client={server.client}>
        <MemoryRouter initialEntries={[route]}>
          <Routes>
            <Route path="/:project/:category?/:id?/:id2?" element={element} />
            <Route path="/" element={element} />
          </Routes>
        </MemoryRouter>
      </ApolloProvider>
    );
  };
}

const NO_STEPS = {
  learnBasics: false, inviteTeam: false, joinCommunity: false, checkoutAiAgents: false, askAiForHelp: false, downloadApp: false, personalizePlatform: false, dismissed: false,
};

/** Dana in team Acme, with these checklist steps and team onboarding flags; `ediUser` stores the checklist sent. */
export function onboardingServer(checklist: Record<string, boolean>, onboarding: Record<string, unknown> = {}, handlers: Record<string, Handler> = {}): FakeServer {
  const base = team(SEED_TEAM, 'Acme', null, [ME]);
  const current = { ...base, onboarding: { ...base.onboarding, ...onboarding } };
  const record = (c: object) => ({ __typename: 'OnboardingChecklist', ...NO_STEPS, ...c });
  return fakeServer({
    getUser: () => fullUser(ME, 'Dana', { onboardingChecklist: record(checklist) }),
    getTeam: () => current,
    getUsers: () => [fullUser(ME, 'Dana')],
    getTeams: () => [current],
    ediUser: (v) => fullUser(ME, 'Dana', { onboardingChecklist: record(v.onboardingChecklist as object) }),
    ...handlers,
  });
}
