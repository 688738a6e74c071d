import { useEffect, useImperativeHandle, useMemo, useRef, useState, type Ref } from 'react';
import * as Y from 'yjs';
import type { WebsocketProvider } from 'y-websocket';
import { useTranslation } from 'react-i18next';
import { useApolloClient } from '@apollo/client/react';
import * as locales from '@blocknote/core/locales';
import { withCollaboration } from '@blocknote/core/yjs';
import { SuggestionMenuController, useCreateBlockNote } from '@blocknote/react';
import type { User } from '../../../js/types';
import { useParams } from '../../../hooks/use-params-wrapper';
import { useYjsProvider } from '../../../hooks/use-yjs-provider';
import { readUserCookie } from '../../../utils/cookies';
import ErrorPanel from '../Error';
import BlocknoteView from './BlocknoteView';
import { useMentionMenus } from './use-mention-menus';
import { SUGGESTION_MENU_FLOATING } from './suggestion-floating';
import { BLOCKNOTE_HEADING_CLASSES } from './constants';
import { encodeDocState } from './content-mirror';
import { renderCursor } from './cursor';
import { editorUploadDeps, editorUploadRoute, uploadEditorFile } from './editor-upload';
import { registerLiveEditor, unregisterLiveEditor } from './editor-registry';
import type { MentionEditor } from './MentionSuggestion';
import { schema, type AppEditor } from './schema';
import { userColor } from './user-color';
import { useVersionSnapshots } from './use-version-snapshots';
import { EditorAiToolbar } from './EditorAiToolbar';
import { useIncomingRewrite } from './use-incoming-rewrite';
import AiEditPreview from './AiEditPreview';
import { useAiEditReview } from '../../../hooks/ai/use-ai-edit-review';

export interface BlocknoteHandle {
  focus: () => void;
  focusLastBlock: () => void;
}

export interface BlocknoteCollabProps {
  /** Room id of the body. Without one the editor works locally (a draft whose task does not exist yet). */
  id?: string;
  spaceId?: string;
  category?: 'docs' | 'tasks';
  title?: string;
  isMobile?: boolean;
  /** Receives the whole body (the CRDT state, base64) after every change. */
  updateContent?: (state: string) => void;
  /** Text or markdown that seeds an empty new draft. */
  initialContent?: string;
  ref?: Ref<BlocknoteHandle>;
}


function EditorSkeleton() {
  return (
    <div data-testid="editor-skeleton" className="flex animate-pulse flex-col gap-3 py-2" aria-busy="true">
      {['w-11/12', 'w-full', 'w-4/5'].map((w) => (
        <div key={w} className={`h-4 rounded-sm bg-primary-hover ${w}`} />
      ))}
      <div className="h-2" />
      {['w-3/4', 'w-2/3'].map((w) => (
        <div key={w} className={`h-4 rounded-sm bg-primary-hover ${w}`} />
      ))}
    </div>
  );
}

/** An empty body: no block, or one block whose inline content is missing or empty. */
function isEmptyBody(editor: AppEditor): boolean {
  const blocks = editor.document;
  if (blocks.length === 0) return true;
  if (blocks.length > 1) return false;
  const content = blocks[0].content;
  return !content || (Array.isArray(content) && content.length === 0);
}

interface EditorProps extends Omit<BlocknoteCollabProps, 'ref'> {
  doc: Y.Doc;
  provider: WebsocketProvider | null;
  user: Pick<User, 'id' | 'firstname' | 'lastname'> | undefined;
  handle?: Ref<BlocknoteHandle>;
}

function CollabEditor({ id, spaceId, category, title, isMobile, updateContent, initialContent, doc, provider, user, handle }: EditorProps) {
  const { t, i18n } = useTranslation();
  const client = useApolloClient();
  const { project: addressSpace } = useParams();
  const space = spaceId ?? addressSpace;
  const fallbackId = useMemo(() => `doc-${crypto.randomUUID()}`, []);
  const placeholder = isMobile ? t('editor.placeholder_mobile') : t('editor.placeholder');
  const dictionary = (locales as Record<string, typeof locales.en>)[i18n.language] ?? locales.en;

  const editor = useCreateBlockNote(
    withCollaboration({
      schema,
      dictionary: { ...dictionary, placeholders: { ...dictionary.placeholders, default: placeholder, emptyDocument: placeholder } },
      uploadFile: (file: File) =>
        uploadEditorFile(
          file,
          editorUploadRoute({ teamId: readUserCookie()?.team as string | undefined, addressSpace, editorSpace: spaceId, roomId: id, code: crypto.randomUUID() }),
          editorUploadDeps(client),
        ),
      collaboration: {
        fragment: doc.getXmlFragment('document-store'),
        user: { name: user ? `${user.firstname ?? ''} ${user.lastname ?? ''}` : '', color: userColor(user?.id) },
        provider: provider ?? undefined,
        renderCursor,
      },
    }),
    [doc, provider],
  ) as unknown as AppEditor;

  useImperativeHandle(
    handle,
    () => ({
      focus: () => editor.focus(),
      focusLastBlock: () => {
        const last = editor.document.at(-1);
        if (!last || isEmptyBody(editor)) return;
        editor.setTextCursorPosition(last, 'end');
        editor.focus();
      },
    }),
    [editor],
  );

  useEffect(() => {
    if (!id) return;
    registerLiveEditor(id, editor);
    return () => unregisterLiveEditor(id, editor);
  }, [id, editor]);

  const { markAiEdit } = useVersionSnapshots({ id, editor, doc, provider });
  useIncomingRewrite({ id, editor, doc, provider });
  const review = useAiEditReview();
  const pendingEdit = id && review.pendingEdit?.editorId === id ? review.pendingEdit : null;
  const { acceptEdit, discardEdit } = review;

  // Seeds an empty new draft once per mount, never over existing content.
  const seeded = useRef(false);
  useEffect(() => {
    if (seeded.current || !initialContent) return;
    seeded.current = true;
    if (!isEmptyBody(editor)) return;
    const blocks = editor.tryParseMarkdownToBlocks(initialContent);
    if (blocks.length) editor.replaceBlocks(editor.document, blocks);
  }, [editor, initialContent]);

  const mirror = useRef(updateContent);
  mirror.current = updateContent;
  useEffect(() => editor.onChange(() => mirror.current?.(encodeDocState(doc))), [editor, doc]);

  const { peopleItems, contentItems } = useMentionMenus(editor as unknown as MentionEditor, space, addressSpace);

  // Under review the editor stays mounted, hidden: it holds the session the change is applied to.
  return (
    <>
      {pendingEdit && <AiEditPreview diffBlocks={pendingEdit.diffBlocks} previewKey={pendingEdit.id} onAccept={acceptEdit} onDiscard={discardEdit} />}
      <div hidden={!!pendingEdit}>
        <BlocknoteView
          editor={editor}
          editable
          id={id ? `doc-${id}` : fallbackId}
          className={BLOCKNOTE_HEADING_CLASSES}
          translate="no"
          sideMenu={false}
          formattingToolbar={false}
          slashMenu={false}
        >
          <EditorAiToolbar editor={editor as never} id={id} spaceId={space} category={category} title={title} onAiApplied={markAiEdit} isMobile={isMobile} />
          <SuggestionMenuController triggerCharacter="@" getItems={peopleItems} floatingUIOptions={SUGGESTION_MENU_FLOATING} />
          <SuggestionMenuController triggerCharacter="#" getItems={contentItems} floatingUIOptions={SUGGESTION_MENU_FLOATING} />
        </BlocknoteView>
      </div>
    </>
  );
}

/** A draft's own CRDT document: the body lives in the page until its room exists, and the mirror carries it there. */
function useLocalDoc(enabled: boolean): Y.Doc | null {
  const [doc, setDoc] = useState<Y.Doc | null>(null);
  useEffect(() => {
    if (!enabled) return;
    const local = new Y.Doc();
    setDoc(local);
    return () => {
      setDoc(null);
      local.destroy();
    };
  }, [enabled]);
  return doc;
}

/** The collaborative block editor of every rich-text body: a doc, a task description, the full-page editor. */
export default function BlocknoteCollab({ ref, ...props }: BlocknoteCollabProps) {
  const { id } = props;
  const connection = useYjsProvider(id);
  const localDoc = useLocalDoc(!id);

  if (id) {
    if (connection.loadFailed) {
      return (
        <div className="min-h-[240px]" data-testid="editor-retry">
          <ErrorPanel onClick={connection.retry} />
        </div>
      );
    }
    const { provider, doc, user, isConnected, isSynced } = connection;
    if (!provider || !doc || !user || !isConnected || !isSynced) return <EditorSkeleton />;
    return <CollabEditor {...props} doc={doc} provider={provider} user={user} handle={ref} />;
  }
  if (!localDoc) return <EditorSkeleton />;
  return <CollabEditor {...props} doc={localDoc} provider={null} user={connection.user} handle={ref} />;
}
