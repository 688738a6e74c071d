import { describe, expect, it } from 'vitest';
import { meetingPeople, meetingRowState } from './ScheduledMeetings';

const ME = 'me';
const base = { author: { id: 'alex' }, usersAccepted: [], usersRejected: [], meet: { id: 'room' }, _isNow: false, _isPast: false, _dateDisplay: '3 Jun' };

describe('meetingRowState', () => {
  it.each([
    ['upcoming, invited', {}, { badge: null, canJoin: true, canAnswer: true, opacity: 1, accepted: false }],
    ['upcoming today, accepted', { _dateDisplay: 'today', usersAccepted: [{ id: ME }] }, { badge: 'today', canAnswer: true, accepted: true }],
    ['happening now, begun in the past', { _isNow: true, _isPast: false, _dateDisplay: 'yesterday' }, { badge: 'live', canJoin: true, live: true, past: false, opacity: 1 }],
    ['the author', { author: { id: ME } }, { canAnswer: false, canJoin: true }],
    ['past', { _isPast: true }, { badge: 'past', canJoin: false, canAnswer: false, opacity: 0.6 }],
    ['past and declined', { _isPast: true, usersRejected: [{ id: ME }] }, { opacity: 0.4, declined: true }],
    ['without a room', { meet: null }, { canJoin: false }],
  ])('%s', (_what, fields, expected) => {
    expect(meetingRowState({ ...base, ...fields } as never, ME)).toMatchObject(expected);
  });
});

describe('meetingPeople', () => {
  it('puts the author first unless among the answers, then those who accepted with a picture', () => {
    const withPicture = { id: 'sam', profileImg: '/sam.png' };
    expect(meetingPeople({ author: { id: 'alex' }, usersAccepted: [withPicture, { id: 'dana' }], usersRejected: [] } as never).map((u) => u.id)).toEqual(['alex', 'sam']);
    expect(meetingPeople({ author: { id: 'alex' }, usersAccepted: [withPicture], usersRejected: [{ id: 'alex' }] } as never).map((u) => u.id)).toEqual(['sam']);
  });
});
