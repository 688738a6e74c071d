import type { Project } from '../../js/types';

const placed = (p: Pick<Project, 'position'>) => typeof p.position === 'number' && p.position !== 0;

/**
 * Ascending `position`; unplaced spaces (0 or none) after every placed one,
 * the personal space first among them, the rest in their given order.
 */
export function sortProjects<T extends Pick<Project, 'position' | 'isPersonal'>>(list: readonly T[]): T[] {
  return list
    .map((p, i) => ({ p, i }))
    .sort((a, b) => {
      const pa = placed(a.p);
      const pb = placed(b.p);
      if (pa && pb) return (a.p.position as number) - (b.p.position as number) || a.i - b.i;
      if (pa !== pb) return pa ? -1 : 1;
      if (!!a.p.isPersonal !== !!b.p.isPersonal) return a.p.isPersonal ? -1 : 1;
      return a.i - b.i;
    })
    .map(({ p }) => p);
}
