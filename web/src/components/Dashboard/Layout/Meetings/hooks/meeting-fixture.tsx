// Test fixture: a call as the server answers it, with every field of the call documents, and a page to render into.
import type { ReactNode } from 'react';
import { ApolloProvider } from '@apollo/client/react';
import { render } from '@testing-library/react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router';
import type { Videocall } from '../../../../../js/types';
import { ME, type FakeServer } from '../../../../../hooks/users/workspace-fixture';
import { ThemeProvider } from '../../../../../vestrel';

type Rec = Record<string, any>;

const ref = (typename: string, id: string | null | undefined) => (id ? { __typename: typename, id } : null);

/** Call `id` of a private conversation (`privat`) or a room (`meetingroom`), with `users` in it; `a-<id>` is this user's attendee. */
export function videocall(id: string, extra: Rec = {}): Videocall {
  const { users = [ME], meetingroom = null, privat = 'p1', ...rest } = extra;
  return {
    __typename: 'Videocall', id, name: 'Call', createdAt: '2026-01-01T00:00:00.000Z', updatedAt: '2026-01-01T00:00:00.000Z',
    finishedAt: null, ambientAnswers: false, generateReport: false, shouldRecord: false, recordingStartedAt: null,
    meetingroom: ref('Meetingroom', meetingroom), project: null, task: null, privat: ref('Privat', privat),
    meeting: {
      __typename: 'Meeting', meetingId: `m-${id}`, externalMeetingId: id, mediaRegion: 'stand-in',
      mediaPlacement: { __typename: 'MediaPlacement', audioHostUrl: '', screenDataUrl: '', screenSharingUrl: '', screenViewingUrl: '', signalingUrl: '', turnControlUrl: '' },
    },
    attendee: { __typename: 'Attendee', attendeeId: `a-${id}`, joinToken: `t-${id}`, externalUserId: ME },
    users: (users as string[]).map((u) => ({ __typename: 'User', id: u })),
    ...rest,
  } as Videocall;
}


/**
 * Renders `ui` as a page of its own: the scripted server's client, the kit's provider and a router at `path`
 * (a room's address by default); `where()` answers the path the page went to.
 */
export function renderPage(ui: ReactNode, server: FakeServer, path = '/meetingroom/r1') {
  const where = { path };
  function Probe() {
    const location = useLocation();
    where.path = location.pathname;
    return null;
  }
  const result = render(
    <ApolloProvider client={server.client}>
      <MemoryRouter initialEntries={[path]}>
        <ThemeProvider>
          <Routes>
            <Route path="/meetingroom/:meetingroom" element={ui} />
            <Route path="*" element={null} />
          </Routes>
          <Probe />
        </ThemeProvider>
      </MemoryRouter>
    </ApolloProvider>,
  );
  return { ...result, where: () => where.path };
}
