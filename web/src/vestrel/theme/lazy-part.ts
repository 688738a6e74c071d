import { useEffect, useState } from "react";

/** A module fetched on first need; once it has arrived every later render gets it at once. */
export interface LazyPart<T> {
  load: () => Promise<T>;
  current: () => T | null;
}

export function lazyPart<T>(importer: () => Promise<T>): LazyPart<T> {
  let loaded: T | null = null;
  let pending: Promise<T> | null = null;
  return {
    current: () => loaded,
    load: () => {
      pending ??= importer().then(
        (module) => (loaded = module),
        (error: unknown) => {
          // A failed fetch may succeed on the next need.
          pending = null;
          throw error;
        },
      );
      return pending;
    },
  };
}

/**
 * The part's module once it is needed and has arrived, else null; once
 * returned it stays. `need` 0 means not needed yet; any other change of it
 * asks again, so a failed fetch is retried.
 */
export function useLazyPart<T>(part: LazyPart<T>, need: number): T | null {
  const [module, setModule] = useState<T | null>(null);
  const available = module ?? (need !== 0 ? part.current() : null);
  if (available && !module) setModule(() => available);
  useEffect(() => {
    if (available || need === 0) return;
    let active = true;
    part.load().then(
      (loaded) => {
        if (active) setModule(() => loaded);
      },
      () => undefined,
    );
    return () => {
      active = false;
    };
  }, [part, need, available]);
  return available;
}
