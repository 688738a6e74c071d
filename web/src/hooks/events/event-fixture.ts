import { ME } from '../users/workspace-fixture';

/** An event as the server answers it, with every field of the event field list. */
export function event(id: string, startMs: number, lengthMs: number, fields: Record<string, unknown> = {}) {
  return {
    __typename: 'Event',
    id,
    title: `Event ${id}`,
    description: '',
    startDate: new Date(startMs).toISOString(),
    endDate: new Date(startMs + lengthMs).toISOString(),
    type: 'Event',
    recurring: '',
    meet: null,
    author: { __typename: 'User', id: ME },
    usersInvited: [],
    usersAccepted: [],
    usersRejected: [],
    location: null,
    deletedAt: null,
    ...fields,
  };
}
