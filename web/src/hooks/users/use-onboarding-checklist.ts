import { useCallback, useMemo } from 'react';
import type { OnboardingChecklist, User } from '../../js/types';
import { useCurrentUser } from './use-current-user';
import { useUserUpdate } from './use-user-update';

export const CHECKLIST_ITEMS = [
  'learnBasics',
  'inviteTeam',
  'joinCommunity',
  'checkoutAiAgents',
  'askAiForHelp',
  'downloadApp',
  'personalizePlatform',
] as const;
export type ChecklistItem = (typeof CHECKLIST_ITEMS)[number];
export type Checklist = Record<ChecklistItem | 'dismissed', boolean>;

// Users who signed up before the checklist existed start with it dismissed.
export const CHECKLIST_LAUNCH = Date.parse('2026-02-17T00:00:00Z');

export function checklistOf(user: Pick<User, 'createdAt' | 'onboardingChecklist'> | null | undefined): Checklist {
  const created = user?.createdAt ? Date.parse(user.createdAt) : NaN;
  const checklist = {
    ...Object.fromEntries(CHECKLIST_ITEMS.map((k) => [k, false])),
    dismissed: Number.isFinite(created) && created < CHECKLIST_LAUNCH,
  } as Checklist;
  const stored: OnboardingChecklist = user?.onboardingChecklist ?? {};
  for (const key of [...CHECKLIST_ITEMS, 'dismissed'] as const) {
    const value = stored[key];
    if (typeof value === 'boolean') checklist[key] = value;
  }
  return checklist;
}

export function useOnboardingChecklist() {
  const { user, loadingUser } = useCurrentUser();
  const { updateUser, loading } = useUserUpdate();
  const checklist = useMemo(() => checklistOf(user), [user]);
  const completedCount = CHECKLIST_ITEMS.filter((k) => checklist[k]).length;

  const send = useCallback(
    (change: Partial<Checklist>) => {
      if (!user?.id) return undefined;
      return updateUser({ id: user.id, onboardingChecklist: { ...checklist, ...change } });
    },
    [user?.id, checklist, updateUser],
  );

  return {
    checklist,
    completedCount,
    totalCount: CHECKLIST_ITEMS.length,
    isAllCompleted: completedCount === CHECKLIST_ITEMS.length,
    isDismissed: checklist.dismissed,
    isCompleted: (item: ChecklistItem) => checklist[item],
    markComplete: (item: ChecklistItem) => send({ [item]: true }),
    dismissChecklist: () => send({ dismissed: true }),
    restoreChecklist: () => send({ dismissed: false }),
    loading: loading || loadingUser,
  };
}

/** The team's two steps; each counts only when exactly true. */
export const TEAM_STEPS = ['setupWorkspace', 'configureWorkspace'] as const;
export type TeamStep = (typeof TEAM_STEPS)[number];

/** Personal and team steps together: done, of how many, and the rounded percentage. */
export function onboardingProgress(personalDone: number, onboarding: Partial<Record<TeamStep, unknown>> | null | undefined) {
  const done = personalDone + TEAM_STEPS.filter((k) => onboarding?.[k] === true).length;
  const total = CHECKLIST_ITEMS.length + TEAM_STEPS.length;
  return { done, total, percent: total ? Math.round((done / total) * 100) : 0 };
}
