import type { StateProject } from '../../../../js/types';

const norm = (text: string | null | undefined) => (text ?? '').trim().toLowerCase();

/**
 * The state a planned task goes into: the space's state of the same name (trimmed, any case); else its
 * Backlog; else the first one with the backlog icon (1); else the first state.
 */
export function plannedState<T extends Pick<StateProject, 'value' | 'icon'>>(states: readonly T[], wanted: string | null | undefined): T | undefined {
  const name = norm(wanted);
  return (
    (name ? states.find((s) => norm(s.value) === name) : undefined) ??
    states.find((s) => norm(s.value) === 'backlog') ??
    states.find((s) => s.icon === 1) ??
    states[0]
  );
}
