import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { event } from '../../../hooks/events/event-fixture';
import { fakeServer, ME, signIn, signOut, user, wrapper } from '../../../hooks/users/workspace-fixture';
import { useDashboardStore } from '../../stores/dashboard-state';
import { LiveMeetingsBanner } from './LiveMeetingsBanner';

const HOUR = 3_600_000;

beforeEach(() => signIn());
afterEach(() => {
  signOut();
  useDashboardStore.setState({ modal: undefined });
  vi.restoreAllMocks();
});

function renderBanner(events: unknown[]) {
  const server = fakeServer({ getEvents: () => events, getUsers: () => [user(ME, 'Dana')] });
  const Wrapper = wrapper(server);
  return {
    server,
    ...render(
      <Wrapper>
        <LiveMeetingsBanner />
      </Wrapper>,
    ),
  };
}

describe('the live-meetings banner', () => {
  it('lists only the meetings happening now', async () => {
    const now = Date.now();
    renderBanner([
      event('e1', now - HOUR / 2, HOUR, { type: 'meeting', title: 'Standup', meet: { __typename: 'Meetingroom', id: 'r1' } }),
      event('e2', now + HOUR, HOUR, { type: 'meeting', title: 'Later' }),
      event('e3', now - HOUR / 2, HOUR, { type: 'Event', title: 'Not a meeting' }),
    ]);
    expect(await screen.findByText('Live meetings')).toBeInTheDocument();
    expect(screen.getAllByTestId('live-meeting').map((row) => row.textContent)).toEqual(['StandupJoin Now']);
  });

  it('shows nothing while no meeting is happening', async () => {
    const { container, server } = renderBanner([event('e2', Date.now() + HOUR, HOUR, { type: 'meeting', title: 'Later' })]);
    // Once the events are in, the banner has drawn from them.
    await waitFor(() => expect((server.client.cache.extract() as Record<string, unknown>)['Event:e2']).toBeTruthy());
    await act(async () => undefined);
    expect(container).toBeEmptyDOMElement();
  });

  it("a row opens the event's dialog; Join Now opens the room's window and not the dialog", async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    const now = Date.now();
    renderBanner([event('e1', now - HOUR / 2, HOUR, { type: 'meeting', title: 'Standup', meet: { __typename: 'Meetingroom', id: 'r1' } })]);
    fireEvent.click(await screen.findByRole('button', { name: 'Join Now' }));
    expect(open).toHaveBeenCalledWith(`${window.location.origin}/meetingroom/r1`, '_blank', undefined);
    expect(useDashboardStore.getState().modal).toBeUndefined();
    fireEvent.click(screen.getByText('Standup'));
    expect(useDashboardStore.getState().modal).toMatchObject({ type: 'event', file: { id: 'e1' } });
  });
});
