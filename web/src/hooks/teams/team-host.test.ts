import { afterEach, describe, expect, it, vi } from 'vitest';
import { SHOW_TOAST_EVENT, type ToastParams } from '../../vestrel/service/dialog-context';
import { isOnTeamHost, isPlainHostLabel, loadTeamHost, teamOrigin, teamPage } from './team-host';

const PROD = { origin: 'https://app.tessarune.example', host: 'app.tessarune.example' };
const LOCAL = { origin: 'http://127.0.0.1:4173', host: '127.0.0.1:4173' };
const SHELL = { origin: 'tauri://localhost', host: 'localhost' };

afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllEnvs();
});

describe('team host', () => {
  it.each([
    ['app', true],
    ['acme', true],
    ['a', true],
    ['9', true],
    ['acme-labs', true],
    ['team-2-0', true],
    ['a'.repeat(63), true],
    ['a'.repeat(64), false],
    ['', false],
    ['-acme', false],
    ['acme-', false],
    ['Acme', false],
    ['acme.evil.example', false],
    ['evil.example/', false],
    ['evil.example#', false],
    ['acme@evil.example', false],
    ['acme:8080', false],
    ['//evil.example', false],
    ['acme evil', false],
    ['acme\n', false],
    ['ác', false],
    ['acme_labs', false],
  ])('%j is a plain host label: %s', (url, ok) => {
    expect(isPlainHostLabel(url)).toBe(ok);
    expect(teamOrigin(url, PROD, 'tessarune.example')).toBe(ok ? `https://${url}.tessarune.example` : url === '' ? 'https://app.tessarune.example' : null);
  });

  it.each([
    [null, 'https://app.tessarune.example'],
    [undefined, 'https://app.tessarune.example'],
    [42, null],
  ])('a team url of %j', (url, origin) => {
    expect(teamOrigin(url as never, PROD, 'tessarune.example')).toBe(origin);
  });

  it('development origins and the shell stay on their own origin, but still refuse a bad address', () => {
    expect(teamOrigin('acme', LOCAL, 'tessarune.example')).toBe(LOCAL.origin);
    expect(teamOrigin('acme', SHELL, 'tessarune.example')).toBe(SHELL.origin);
    expect(teamOrigin('evil.example', LOCAL, 'tessarune.example')).toBeNull();
  });

  it('without the web domain setting every team is served from the page\u2019s own origin', () => {
    expect(teamOrigin('acme', PROD, '')).toBe(PROD.origin);
    expect(teamOrigin('evil.example', PROD, '')).toBeNull();
    expect(isOnTeamHost('acme', PROD, '')).toBe(true);
  });

  it('loads the host for a good address and stays with an error for a bad one', () => {
    vi.stubEnv('VITE_WEB_DOMAIN', 'tessarune.example');
    const assign = vi.spyOn(teamPage, 'assign').mockImplementation(() => undefined);
    const toasts: ToastParams[] = [];
    const listener = (e: Event) => toasts.push((e as CustomEvent<ToastParams>).detail);
    window.addEventListener(SHOW_TOAST_EVENT, listener);
    try {
      expect(loadTeamHost('acme', '/overview/tasks?x=1', PROD)).toBe(true);
      expect(assign).toHaveBeenLastCalledWith('https://acme.tessarune.example/overview/tasks?x=1');
      expect(loadTeamHost('evil.example/phish?', '/overview', PROD)).toBe(false);
      expect(assign).toHaveBeenCalledTimes(1);
      expect(toasts).toEqual([{ variant: 'error', title: 'Team', description: "This team's address is not valid, so it cannot be opened." }]);
    } finally {
      window.removeEventListener(SHOW_TOAST_EVENT, listener);
    }
  });

  it('knows whether the page is on the team host', () => {
    expect(isOnTeamHost('app', PROD, 'tessarune.example')).toBe(true);
    expect(isOnTeamHost(null, PROD, 'tessarune.example')).toBe(true);
    expect(isOnTeamHost('acme', PROD, 'tessarune.example')).toBe(false);
    expect(isOnTeamHost('acme', LOCAL, 'tessarune.example')).toBe(true);
  });
});
