import { lazy, Suspense, useEffect, useState } from 'react';
import type { ListTemplateFile, SpaceTemplateFile } from '../../../../hooks/use-save-as-template';
import { lazyWithRetry } from '../../../../utils/lazy-with-retry';
import { useDashboardStore } from '../../../stores/dashboard-state';

const SpaceTemplateBuilder = lazy(lazyWithRetry(async () => ({ default: (await import('./builders')).SpaceTemplateBuilder })));
const ListTemplateBuilder = lazy(lazyWithRetry(async () => ({ default: (await import('./builders')).ListTemplateBuilder })));

type Open = { kind: 'spaceTemplate'; file: SpaceTemplateFile; key: number } | { kind: 'listTemplate'; file: ListTemplateFile; key: number };

/** Answers the dashboard's template dialog kinds with the space and list template builders. */
export function TemplateModals() {
  const modal = useDashboardStore((s) => s.modal);
  const [open, setOpen] = useState<Open | null>(null);
  useEffect(() => {
    if (modal?.type !== 'spaceTemplate' && modal?.type !== 'listTemplate') return;
    // The builder takes over: the dashboard's dialog kind is cleared.
    setOpen({ kind: modal.type, file: (modal.file ?? {}) as SpaceTemplateFile & ListTemplateFile, key: Date.now() });
    useDashboardStore.getState().setModal();
  }, [modal]);
  const done = () => setOpen(null);
  if (!open) return null;
  return (
    <Suspense fallback={null}>
      {open.kind === 'spaceTemplate' ? (
        <SpaceTemplateBuilder key={open.key} file={open.file} onDone={done} />
      ) : (
        <ListTemplateBuilder key={open.key} file={open.file} onDone={done} />
      )}
    </Suspense>
  );
}

export default TemplateModals;
