import { useEffect, useState } from 'react';
import { useLocation } from 'react-router';
import { Dialog, openDialog } from '../../vestrel';
import { useChatLastViewed } from '../../hooks/chats/use-chat-last-viewed';
import { useCrisp } from '../../hooks/use-crisp';
import { useDashboardQueryHandlers } from '../../hooks/use-dashboard-query-handlers';
import { useParams } from '../../hooks/use-params-wrapper';
import { useInitializeUser } from '../../hooks/users/use-initialize-user';
import { ReadySignal } from '../../index/ReadySignal';
import { useDashboardStore } from '../stores/dashboard-state';
import { CompletionBurst } from '../basics/CompletionBurst';
import { Layout } from './Layout/Layout';
import { Mainscreen } from './Mainscreen/Mainscreen';
import { GalleryHost } from './Modal/Gallery/GalleryHost';
import { Modals } from './Modal/Modals';
import { ChecklistPopup } from './Checklist';

// The section screens' importers, for the start-up code that loads the route's screen with the dashboard.
export { PAGES } from './Mainscreen/pages';

// Test builds let browser tests drive the store and the global dialog directly.
const exposeForTests = import.meta.env.VITE_STORY === '1';

/** The workspace's root: the frame, the page, the dialogs; the splash fades after all of it is committed. */
export default function Dashboard({ onReady }: { onReady?: () => void }) {
  useInitializeUser();
  useCrisp();
  useDashboardQueryHandlers();
  const params = useParams();
  const { pathname } = useLocation();
  const [kitDialog, setKitDialog] = useState(false);
  const { lastViewed } = useChatLastViewed();

  useEffect(() => {
    if (!exposeForTests) return;
    const w = window as unknown as { __frame?: unknown };
    // `markRead` is the read mark a conversation's message list sets when it is shown.
    w.__frame = { store: useDashboardStore, openDialog, openKitDialog: () => setKitDialog(true), markRead: lastViewed };
    return () => void delete w.__frame;
  }, [lastViewed]);

  return (
    <div
      data-testid="dashboard"
      data-project={params.project ?? ''}
      data-category={params.category ?? ''}
      data-id={params.id ?? ''}
      data-id2={params.id2 ?? ''}
      data-chatid={params.chatid ?? ''}
      data-path={pathname}
      className="h-screen w-screen overflow-hidden text-primaryText"
    >
      <Layout>
        <Mainscreen />
        <Modals />
        <GalleryHost />
        <CompletionBurst />
        <ChecklistPopup />
        {exposeForTests && kitDialog && (
          <Dialog open onOpenChange={setKitDialog}>
            <Dialog.Content aria-describedby={undefined}>
              <Dialog.Title>Test dialog</Dialog.Title>
              <input aria-label="Test field" />
            </Dialog.Content>
          </Dialog>
        )}
        <ReadySignal onReady={onReady} />
      </Layout>
    </div>
  );
}
