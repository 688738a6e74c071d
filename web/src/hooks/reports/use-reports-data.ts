import { useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_REPORTS } from '../../js/graphql/reports';
import type { Report } from '../../js/types';
import { useExample } from '../../components/Dashboard/Layout/Agenda/use-example';
import { useCurrentUser } from '../users/use-current-user';

/** A local day as the server names it: "YYYY-MM-DD". */
export function localDay(date: Date): string {
  const two = (n: number) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}`;
}

const time = (r: Report) => new Date(r.dateStart ?? 0).getTime() || 0;

/** The user's own reports first, then the spaces' (of one space when given), each report once. */
export function mergeReports(own: readonly Report[], spaceDays: readonly (readonly Report[])[], projectId?: string | null): Report[] {
  const seen = new Set<string>();
  const spaces = spaceDays.flat().filter((r) => !projectId || r.space?.id === projectId);
  return [...own, ...spaces].filter((r) => !!r && !seen.has(r.id) && !!seen.add(r.id));
}

/** Per space, and once for the user's own reports together, only the report that starts last. */
export function latestReports(reports: readonly Report[]): Report[] {
  const latest = new Map<string, Report>();
  for (const r of reports) {
    const key = r.space?.id ?? '';
    const held = latest.get(key);
    if (!held || time(r) > time(held)) latest.set(key, r);
  }
  return reports.filter((r) => latest.get(r.space?.id ?? '') === r);
}

/** The AI's daily reports: the user's own and their spaces', of a day and the day before, or the latest of each. */
export function useReportsData({ projectId, date, userId, latest = false }: { projectId?: string | null; date?: Date | null; userId?: string | null; latest?: boolean } = {}) {
  const { user } = useCurrentUser();
  const who = userId ?? user?.id;
  const day = !latest && date ? localDay(date) : undefined;
  const before = useMemo(() => {
    if (!day || !date) return undefined;
    const d = new Date(date);
    d.setDate(d.getDate() - 1);
    return localDay(d);
  }, [day, date]);

  const own = useQuery(GET_REPORTS, { variables: { ...(day ? { date: day } : {}), user: who ?? undefined }, skip: !who });
  const ofDay = useQuery(GET_REPORTS, { variables: day ? { date: day } : {} });
  const ofDayBefore = useQuery(GET_REPORTS, { variables: { date: before }, skip: !before });

  const reports = useMemo(() => {
    const merged = mergeReports(own.data?.getReports ?? [], [ofDay.data?.getReports ?? [], ofDayBefore.data?.getReports ?? []], projectId);
    return latest ? latestReports(merged) : merged;
  }, [own.data, ofDay.data, ofDayBefore.data, projectId, latest]);
  const loading = own.loading || ofDay.loading || ofDayBefore.loading;
  const example = useExample();
  const dayReports = useMemo(() => {
    if (!day) return reports;
    // A day with nothing at all shows how the reports work instead.
    if (!reports.length && !loading && example) return example;
    return reports.filter((r) => r.dateStart && localDay(new Date(r.dateStart)) === day);
  }, [reports, day, loading, example]);

  return { reports, loading, dayReports, example };
}
