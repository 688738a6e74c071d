import { Suspense, lazy, type ComponentType, type LazyExoticComponent } from 'react';
import { useAddressDialogs } from '../../../hooks/use-address-dialogs';
import { lazyWithRetry } from '../../../utils/lazy-with-retry';
import { useDashboardStore } from '../../stores/dashboard-state';
import { TemplateModals } from './templates';

export const MODAL_TYPES = [
  'project',
  'newList',
  'privat',
  'inviteUser',
  'task',
  'phone',
  'figma',
  'event',
  'report',
  'newStory',
  'syncCalendar',
  'welcomeuser',
  'search',
  'spaceTemplate',
  'listTemplate',
] as const;
export type ModalType = (typeof MODAL_TYPES)[number];

/** A dialog screen gets its payload (`modal.file`); it closes itself with `setModal()`. */
export type DialogScreen = ComponentType<{ file?: unknown }>;
export type DialogRegistry = Partial<Record<ModalType, LazyExoticComponent<DialogScreen>>>;

// Each dialog screen joins here, as `lazy(lazyWithRetry(() => import(...)))`,
// when it lands; a type without a screen shows nothing.
export const DIALOGS: DialogRegistry = {
  search: lazy(lazyWithRetry(() => import('./Search/Search'))),
  phone: lazy(lazyWithRetry(() => import('./Phone/Phone'))),
  newList: lazy(lazyWithRetry(() => import('./NewList'))),
  event: lazy(lazyWithRetry(() => import('./Event'))),
  syncCalendar: lazy(lazyWithRetry(() => import('./sync-calendar'))),
  report: lazy(lazyWithRetry(() => import('./Report'))),
  welcomeuser: lazy(lazyWithRetry(() => import('./onboarding'))),
  task: lazy(lazyWithRetry(() => import('./task'))),
  inviteUser: lazy(lazyWithRetry(() => import('./InviteUser'))),
  project: lazy(lazyWithRetry(() => import('./Project'))),
  privat: lazy(lazyWithRetry(() => import('./Privat'))),
  figma: lazy(lazyWithRetry(() => import('./Embeded'))),
  newStory: lazy(lazyWithRetry(() => import('./story/NewStory'))),
};

// Screens shown whatever `modal` is, each deciding for itself (the template dialogs). Each is small and
// loads its own heavy parts once it opens.
export const ALWAYS_MOUNTED: ReadonlyArray<ComponentType> = [TemplateModals];

const isModalType = (type: string): type is ModalType => (MODAL_TYPES as readonly string[]).includes(type);

/** Draws the one open dialog and opens dialogs named by the address (`?t=`, `?f=`). */
export function Modals({ dialogs = DIALOGS, alwaysMounted = ALWAYS_MOUNTED }: { dialogs?: DialogRegistry; alwaysMounted?: typeof ALWAYS_MOUNTED }) {
  useAddressDialogs();
  const modal = useDashboardStore((s) => s.modal);
  const Screen = modal && isModalType(modal.type) ? dialogs[modal.type] : undefined;

  return (
    <>
      {Screen && (
        <Suspense fallback={<></>}>
          <Screen key={modal!.type} file={modal!.file} />
        </Suspense>
      )}
      {alwaysMounted.map((Always, i) => (
        <Suspense key={i} fallback={<></>}>
          <Always />
        </Suspense>
      ))}
    </>
  );
}

export default Modals;
