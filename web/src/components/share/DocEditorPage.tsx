import { Suspense, useEffect, useRef, useState } from 'react';
import { useParams } from '../../hooks/use-params-wrapper';
import { useCurrentUser } from '../../hooks/users/use-current-user';
import { applyTheme } from '../../hooks/users/use-initialize-user';
import { LazyBlocknoteCollab, type BlocknoteHandle } from '../basics/blocknote/LazyBlocknoteCollab';

/**
 * The full-page editor the phone apps open in a web view: the body's whole state, base64, waits in a hidden
 * element for the app to read. Without a doc id it edits a local draft.
 */
export default function DocEditorPage() {
  const { docId } = useParams();
  const { user } = useCurrentUser();
  const [state, setState] = useState('[]');
  const handle = useRef<BlocknoteHandle>(null);

  useEffect(() => {
    if (user) applyTheme(user);
  }, [user]);

  return (
    <main data-testid="doc-editor" className="min-h-screen bg-app text-primaryText">
      <div
        className="mx-auto min-h-screen max-w-[1024px] px-4 py-6"
        onClick={(e) => {
          if (e.target === e.currentTarget) handle.current?.focusLastBlock();
        }}
      >
        <Suspense fallback={<p>Loading...</p>}>
          <LazyBlocknoteCollab ref={handle} id={docId} title="" isMobile updateContent={setState} />
        </Suspense>
      </div>
      <div id="webview-data" hidden>
        {state}
      </div>
    </main>
  );
}
