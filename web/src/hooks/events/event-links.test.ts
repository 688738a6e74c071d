import { describe, expect, it } from 'vitest';
import { joinAddress } from './event-links';

describe('joinAddress', () => {
  it.each([
    ['a plain address', 'https://meet.google.com/abc-defg-hij', 'https://meet.google.com/abc-defg-hij'],
    ['an address among words', 'Room 4, or online: https://zoom.us/j/123?pwd=x.', 'https://zoom.us/j/123?pwd=x'],
    ['an address in brackets', '(https://example.com/call)', 'https://example.com/call'],
    ['the same address twice', 'https://a.example/x and again https://a.example/x', 'https://a.example/x'],
    ['a javascript: text holding an address', 'javascript:alert(1)//https://evil.example', null],
    ['a javascript: text beside nothing else', 'javascript://https://evil.example/%0aalert(1)', null],
    ['two different addresses', 'https://a.example https://b.example', null],
    ['plain http', 'http://insecure.example/call', null],
    ['a bare scheme', 'see https: later', null],
    ['a place without an address', 'Clinic, 12 Main Street', null],
    ['nothing', undefined, null],
  ])('%s', (_what, location, address) => expect(joinAddress(location)).toBe(address));
});
