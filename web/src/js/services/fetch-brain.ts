import i18n from '../../utils/i18n';
import { apiUrl } from '../../utils/data-layer/config';
import { refreshSession, sessionStamp } from '../../utils/data-layer/refresh';
import { endSession } from '../../utils/data-layer/session';
import { showToast } from '../../vestrel/service/global-service';
import type { ToastParams } from '../../vestrel/service/dialog-context';
import type { AiContext } from '../graphql/ai';

/** A conversation's question. */
export interface BrainConversationRequest extends AiContext {
  message: string;
  conversation?: string;
  /** Present and true only while deep thinking is on; the field's name is spelled so. */
  deepThiking?: true;
}

/** The block editor's request: an action on a selection, with the live document. */
export interface BrainEditorRequest extends Omit<AiContext, 'action'> {
  action: string;
  message: string;
  context: { blocks: unknown[]; title?: string };
}

export type BrainRequest = BrainConversationRequest | BrainEditorRequest;

export const BRAIN_ERRORS = {
  rateLimit: 'Rate limit exceeded. Please try again later.',
  signIn: 'Authentication failed. Please sign in again.',
  exhausted: 'Request failed after retries',
} as const;

const LAST_ATTEMPT = 3;

export interface BrainDeps {
  fetch: typeof fetch;
  /** Renews the session unless it was renewed since the request was sent with `sentWith`. */
  refresh: (sentWith?: string | null) => Promise<void>;
  stamp: () => string | null;
  /** Gives up on the session and loads the sign-in page. */
  endSession: () => void;
  toast: (params: ToastParams) => void;
  wait: (ms: number, signal?: AbortSignal) => Promise<void>;
}

const isAbort = (error: unknown, signal?: AbortSignal) =>
  !!signal?.aborted || (error instanceof Error && error.name === 'AbortError') || (error instanceof DOMException && error.name === 'AbortError');

/** Waits `ms`; an abort ends the wait at once with the abort's reason. */
export function abortableWait(ms: number, signal?: AbortSignal): Promise<void> {
  return new Promise((resolve, reject) => {
    if (signal?.aborted) return reject(signal.reason);
    const onAbort = () => {
      clearTimeout(timer);
      reject(signal!.reason);
    };
    const timer = setTimeout(() => {
      signal?.removeEventListener('abort', onAbort);
      resolve();
    }, ms);
    signal?.addEventListener('abort', onAbort, { once: true });
  });
}

const defaultDeps: BrainDeps = {
  fetch: (...args) => fetch(...args),
  refresh: refreshSession,
  stamp: sessionStamp,
  endSession,
  toast: showToast,
  wait: abortableWait,
};

async function rateLimitToast(response: Response, toast: BrainDeps['toast']): Promise<void> {
  let description: string;
  try {
    const body = (await response.json()) as { details?: { message?: unknown } } | null;
    const message = body?.details?.message;
    description = typeof message === 'string' && message ? message : i18n.t('ai_stream.rate_limit_exceeded');
  } catch {
    description = i18n.t('ai_stream.too_many_requests');
  }
  toast({ variant: 'error', title: i18n.t('ai_stream.rate_limit_title'), description });
}

/**
 * Posts a question to the assistant and returns its streamed answer. A network failure is tried again after
 * 1, 2 and 4 s; an expired session is renewed and the request sent again; a rate limit is shown and ends it.
 * Any other answer, errors included, goes to the caller.
 */
export async function fetchBrain(body: BrainRequest, signal?: AbortSignal, deps: Partial<BrainDeps> = {}): Promise<Response> {
  const d = { ...defaultDeps, ...deps };
  let lastError: unknown;
  for (let attempt = 0; attempt <= LAST_ATTEMPT; attempt++) {
    const sentWith = d.stamp();
    let response: Response;
    try {
      response = await d.fetch(`${apiUrl()}api/brain`, {
        method: 'POST',
        credentials: 'include',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify(body),
        signal,
      });
    } catch (error) {
      if (isAbort(error, signal)) throw error;
      lastError = error;
      if (attempt === LAST_ATTEMPT) throw error;
      await d.wait(1000 * 2 ** attempt, signal);
      continue;
    }
    if (response.status === 429) {
      await rateLimitToast(response, d.toast);
      throw new Error(BRAIN_ERRORS.rateLimit);
    }
    if (response.status === 401) {
      try {
        await d.refresh(sentWith);
      } catch (error) {
        console.error('Token refresh for the assistant failed:', error);
        d.endSession();
        throw new Error(BRAIN_ERRORS.signIn);
      }
      continue;
    }
    return response;
  }
  throw lastError ?? new Error(BRAIN_ERRORS.exhausted);
}
