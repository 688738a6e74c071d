import { afterEach, describe, expect, it } from 'vitest';
import { getCookie, isSignedIn, readUserCookie } from './cookies';

const clear = () =>
  document.cookie.split(';').forEach((c) => (document.cookie = `${c.split('=')[0].trim()}=; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/`));

afterEach(clear);

describe('getCookie', () => {
  it('returns the raw value, not URL-decoded, and null when absent', () => {
    const raw = encodeURIComponent(JSON.stringify({ id: 'u1', email: 'a@b.co' }));
    document.cookie = `user=${raw}; path=/`;
    document.cookie = 'ws-access-token=tok; path=/';
    expect(getCookie('user')).toBe(raw);
    expect(getCookie('ws-access-token')).toBe('tok');
    expect(getCookie('missing')).toBeNull();
    expect(getCookie('access-token')).toBeNull();
    expect(readUserCookie()).toEqual({ id: 'u1', email: 'a@b.co' });
    expect(isSignedIn()).toBe(true);
  });

  it('a name present twice reads as null', () => {
    document.cookie = 'user=a; path=/';
    document.cookie = 'user=b; path=/other';
    Object.defineProperty(document, 'cookie', { configurable: true, get: () => 'user=a; user=b' });
    try {
      expect(getCookie('user')).toBeNull();
    } finally {
      delete (document as { cookie?: string }).cookie;
    }
  });

  it.each(['not-json', encodeURIComponent('{"email":"a@b.co"}'), encodeURIComponent('{"id":""}')])(
    'a malformed or id-less user cookie %s counts as no user',
    (value) => {
      document.cookie = `user=${value}; path=/`;
      expect(readUserCookie()).toBeNull();
    },
  );
});
