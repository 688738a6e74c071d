import { describe, expect, it, vi } from 'vitest';
import type { ToastParams } from '../../vestrel/service/dialog-context';
import { BRAIN_ERRORS, fetchBrain, type BrainDeps } from './fetch-brain';

type Answer = Response | Error | DOMException;

/** A brain endpoint that gives these answers in turn, and records what happened around it. */
function endpoint(answers: Answer[], refresh: () => Promise<void> = async () => undefined) {
  const seen = { requests: [] as RequestInit[], urls: [] as string[], waits: [] as number[], toasts: [] as ToastParams[], refreshes: [] as (string | null | undefined)[], ended: 0 };
  let stamp = 0;
  const deps: BrainDeps = {
    fetch: vi.fn(async (url: RequestInfo | URL, init?: RequestInit) => {
      seen.urls.push(String(url));
      seen.requests.push(init ?? {});
      const next = answers.shift();
      if (!next) throw new Error('no more answers');
      if (!(next instanceof Response)) throw next;
      return next;
    }) as typeof fetch,
    refresh: async (sentWith) => {
      seen.refreshes.push(sentWith);
      await refresh();
      stamp++;
    },
    stamp: () => `token-${stamp}`,
    endSession: () => seen.ended++,
    toast: (params) => seen.toasts.push(params),
    wait: async (ms) => {
      seen.waits.push(ms);
    },
  };
  return { deps, seen };
}

const json = (status: number, body: unknown) => new Response(JSON.stringify(body), { status, headers: { 'content-type': 'application/json' } });
const QUESTION = { message: 'What is late?', conversation: 'c1', spaceId: 's1', category: 'tasks' };

describe('fetchBrain', () => {
  it('posts the body as JSON to api/brain under the API root, with the cookies', async () => {
    const { deps, seen } = endpoint([new Response('data: "hi"\n')]);
    const response = await fetchBrain(QUESTION, undefined, deps);
    expect(await response.text()).toBe('data: "hi"\n');
    expect(seen.urls).toEqual([`${window.location.origin}/api/brain`]);
    expect(seen.requests[0]).toMatchObject({ method: 'POST', credentials: 'include', headers: { 'Content-Type': 'application/json' } });
    expect(JSON.parse(String(seen.requests[0].body))).toEqual(QUESTION);
  });

  it.each([
    ['the message of its details', json(429, { details: { message: 'Ten questions a minute' } }), 'Ten questions a minute'],
    ['the default text without details', json(429, { error: 'slow down' }), 'Rate limit exceeded. Please try again later.'],
    ['the default text for a body that is not JSON', new Response('Too Many', { status: 429 }), 'Too many requests. Please try again later.'],
  ])('a rate limit shows one error toast with %s and is not tried again', async (_name, answer, description) => {
    const { deps, seen } = endpoint([answer, new Response('')]);
    await expect(fetchBrain(QUESTION, undefined, deps)).rejects.toThrow(BRAIN_ERRORS.rateLimit);
    expect(seen.toasts).toEqual([{ variant: 'error', title: 'Rate Limit Exceeded', description }]);
    expect(seen.requests).toHaveLength(1);
  });

  it.each([500, 403, 404])('a %s answer goes to the caller untried and unshown', async (status) => {
    const { deps, seen } = endpoint([json(status, { error: 'x' }), new Response('')]);
    expect((await fetchBrain(QUESTION, undefined, deps)).status).toBe(status);
    expect(seen.requests).toHaveLength(1);
    expect(seen.toasts).toEqual([]);
  });

  it('network failures are tried again after 1 s and 2 s, and the third attempt answers', async () => {
    const { deps, seen } = endpoint([new TypeError('Failed to fetch'), new TypeError('Failed to fetch'), new Response('ok')]);
    expect(await (await fetchBrain(QUESTION, undefined, deps)).text()).toBe('ok');
    expect(seen.waits).toEqual([1000, 2000]);
    expect(seen.requests).toHaveLength(3);
  });

  it('after four network failures it fails with the last one', async () => {
    const failures = [1, 2, 3, 4].map((n) => new TypeError(`down ${n}`));
    const { deps, seen } = endpoint([...failures, new Response('never')]);
    await expect(fetchBrain(QUESTION, undefined, deps)).rejects.toBe(failures[3]);
    expect(seen.waits).toEqual([1000, 2000, 4000]);
  });

  it('an expired session is renewed once per 401 and the request sent again at once', async () => {
    const { deps, seen } = endpoint([json(401, { error: 'jwt expired' }), new Response('ok')]);
    expect((await fetchBrain(QUESTION, undefined, deps)).status).toBe(200);
    // The renewal knows what the request was sent with, so a renewal by another page is not repeated.
    expect(seen.refreshes).toEqual(['token-0']);
    expect(seen.waits).toEqual([]);
    expect(seen.ended).toBe(0);
  });

  it('a failed renewal ends the session and fails without another attempt', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { deps, seen } = endpoint([json(401, { error: 'jwt expired' }), new Response('ok')], async () => {
      throw new Error('Invalid refresh token');
    });
    await expect(fetchBrain(QUESTION, undefined, deps)).rejects.toThrow(BRAIN_ERRORS.signIn);
    expect(seen.ended).toBe(1);
    expect(seen.requests).toHaveLength(1);
    expect(error).toHaveBeenCalled();
    error.mockRestore();
  });

  it('when every attempt is answered with 401 it fails with the last network error, else a plain text', async () => {
    const expired = () => json(401, {});
    const a = endpoint([new TypeError('blip'), expired(), expired(), expired()]);
    await expect(fetchBrain(QUESTION, undefined, a.deps)).rejects.toThrow('blip');
    const b = endpoint([expired(), expired(), expired(), expired()]);
    await expect(fetchBrain(QUESTION, undefined, b.deps)).rejects.toThrow(BRAIN_ERRORS.exhausted);
    expect(b.seen.refreshes).toHaveLength(4);
  });

  it('an abort is passed on at once, never tried again', async () => {
    const controller = new AbortController();
    controller.abort();
    const { deps, seen } = endpoint([new DOMException('The operation was aborted.', 'AbortError'), new Response('ok')]);
    await expect(fetchBrain(QUESTION, controller.signal, deps)).rejects.toMatchObject({ name: 'AbortError' });
    expect(seen.waits).toEqual([]);
    expect(seen.requests[0].signal).toBe(controller.signal);
  });

  it('an abort during the wait before a retry ends it', async () => {
    const controller = new AbortController();
    const { deps, seen } = endpoint([new TypeError('down'), new Response('ok')]);
    const real = (await import('./fetch-brain')).abortableWait;
    deps.wait = (ms, signal) => {
      seen.waits.push(ms);
      queueMicrotask(() => controller.abort());
      return real(ms, signal);
    };
    await expect(fetchBrain(QUESTION, controller.signal, deps)).rejects.toMatchObject({ name: 'AbortError' });
    expect(seen.requests).toHaveLength(1);
  });
});
