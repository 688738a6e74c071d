import { createContext, useContext, useEffect, useRef } from 'react';

/** Fields that hand their text over after a pause, so that a closing form can have it first. */
export interface PendingEdits {
  /** Registers a field's hand-over; answers its removal. */
  add: (flush: () => void) => () => void;
  /** Hands over every field's waiting text now. */
  flush: () => void;
}

export function createPendingEdits(): PendingEdits {
  const fields = new Set<() => void>();
  return {
    add: (flush) => {
      fields.add(flush);
      return () => void fields.delete(flush);
    },
    flush: () => fields.forEach((flush) => flush()),
  };
}

export const PendingEditsContext = createContext<PendingEdits | null>(null);

/** Lets the surrounding form hand over this field's waiting text before it decides anything. */
export function usePendingEdit(flush: () => void) {
  const pending = useContext(PendingEditsContext);
  const latest = useRef(flush);
  latest.current = flush;
  useEffect(() => pending?.add(() => latest.current()), [pending]);
}
