import { lazy, Suspense, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { User } from '../../../../js/types';
import { lazyWithRetry } from '../../../../utils/lazy-with-retry';
import { Dialog, Skeleton } from '../../../../vestrel';
import { PendingEditsContext } from '../../../basics/pending-edits';
import { Header } from './Header';
import { useInitializeTask } from './hooks/use-initialize-task';
import { Subtasks } from './Subtasks';
import { TaskView } from './TaskView';
import type { TaskDialogArgument } from './task-dialog';

const Chat = lazy(lazyWithRetry(() => import('../../Chat/Chat')));

/** The task dialog: one task in full (or a new one), its family and resources, and its conversation. */
export default function TaskModal({ file }: { file?: unknown }) {
  const { t } = useTranslation();
  const argument = (file ?? null) as TaskDialogArgument;
  const isTemplate = !!argument?.isTemplate;
  const { draft, originalTask, updateTask, handleCloseModal, pending, space, personalSpace, states } = useInitializeTask(argument);
  const [subtasksOpen, setSubtasksOpen] = useState(true);
  const requestedId = argument?.id;
  const isNew = !requestedId;
  const isReady = !!draft && (isNew || draft.id === requestedId);
  const members = ((space ?? personalSpace)?.users ?? []) as User[];

  return (
    <Dialog open onOpenChange={(open) => !open && handleCloseModal()}>
      <Dialog.Content
        enableClose={false}
        data-item-view={draft?.id}
        data-testid="task-dialog"
        data-task={isReady ? draft?.id : undefined}
        className="flex h-[90vh] w-[95vw] max-w-[1440px] flex-col gap-0 overflow-hidden p-0"
        // Placed without a transform, so that a dragged subtask (drawn fixed) stays under the pointer.
        style={{ left: 'max(2.5vw, calc(50vw - 720px))', top: '5vh', translate: 'none', animation: 'fadeIn 150ms ease-out' }}
        // A field of its own that Escape closes (a link being typed) keeps the dialog open.
        onEscapeKeyDown={(e) => {
          if ((e.target as HTMLElement | null)?.closest?.('[data-escape-closes-field]')) e.preventDefault();
        }}
      >
        <Dialog.Title className="sr-only">{draft?.name || 'Task Modal'}</Dialog.Title>
        <Dialog.Description className="sr-only">{t('task_view.dialog_description')}</Dialog.Description>
        <Header
          task={draft}
          updateTask={updateTask}
          handleCloseModal={handleCloseModal}
          isNew={isNew}
          subtasksOpen={subtasksOpen}
          setSubtasksOpen={setSubtasksOpen}
          isReady={isReady}
          space={space}
          personalSpace={personalSpace}
          isTemplate={isTemplate}
          firstState={states?.[0]?.id}
          onTemplateCreated={argument?.onCreated}
          original={originalTask}
        />
        <div className="flex min-h-0 w-full flex-1">
          <Subtasks task={{ id: draft?.id, project: draft?.project }} isNew={isNew} open={subtasksOpen} original={isReady ? originalTask : undefined} isTemplate={isTemplate} />
          <div className="min-w-0 flex-1 overflow-y-auto">
            {isReady && draft?.id ? (
              <PendingEditsContext.Provider value={pending}>
                <TaskView task={{ ...draft, id: draft.id }} updateTask={updateTask} members={members} isTemplate={isTemplate} isNew={isNew} space={space} />
              </PendingEditsContext.Provider>
            ) : (
              <div className="mx-auto flex max-w-[720px] flex-col gap-3 px-6 py-5">
                <Skeleton className="h-8 w-2/3" />
                <Skeleton className="h-24 w-full" />
              </div>
            )}
          </div>
          {!isNew && isReady && originalTask && (
            <div data-testid="task-chat" className="flex w-[360px] shrink-0 border-l border-primaryBorder">
              <Suspense fallback={<Skeleton className="m-3 h-24" />}>
                <Chat type="inline" chatId={originalTask.id} />
              </Suspense>
            </div>
          )}
        </div>
      </Dialog.Content>
    </Dialog>
  );
}
