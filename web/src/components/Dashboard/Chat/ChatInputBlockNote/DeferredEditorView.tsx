import { useEffect, useRef, type ClipboardEvent, type KeyboardEvent } from 'react';
import * as locales from '@blocknote/core/locales';
import { SuggestionMenuController, useCreateBlockNote } from '@blocknote/react';
import { useTranslation } from 'react-i18next';
import type { ChatItemType, Message } from '../../../../js/types';
import { useChatStore } from '../../../stores/chat-state';
import BlocknoteView from '../../../basics/blocknote/BlocknoteView';
import { suggestionMenuFloating } from '../../../basics/blocknote/suggestion-floating';
import { BRAIN_MENTION, type MentionEditor } from '../../../basics/blocknote/MentionSuggestion';
import { useMentionMenus } from '../../../basics/blocknote/use-mention-menus';
import { dropEmptyTailAfter, insertSpeechSegmentIntoEditor } from '../../../basics/blocknote/speech-segment';
import { chatSchema, type AppEditor } from '../../../basics/blocknote/schema';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { draftBlocks, getChatInputSendPayload, editedHere } from '../../../../hooks/messages/chat-input-payload';
import { useMessageCreate, useMessageEdit } from '../../../../hooks/messages/use-message-create';
import { useChatUpload } from '../../../../hooks/messages/use-chat-upload';
import { useAiStream } from '../../../../hooks/ai/use-ai-stream';
import { mapChatType } from '../../../../utils/constants';
import { ComposerToolbar } from './ComposerToolbar';
import { pastedTableText } from './composer-paste';

export interface ComposerHandle {
  send: () => void;
  cancelEdit: () => void;
  insertAssistant: () => void;
  attach: () => void;
  openMenu: (trigger: '@' | '#') => void;
  insertText: (text: string) => void;
  /** Dictation: puts a finished sentence after the previous one's block (at first, after the last block). */
  insertSpeechSegment: (sentence: string) => void;
  /** Dictation is over: the next one starts after the last block again. */
  endSpeech: () => void;
}

interface Props {
  chat: ChatItemType;
  placeholder: string;
  /** Take the focus once mounted; false where the composer sits beside other work (a task's chat). */
  autoFocus?: boolean;
  replyingTo?: Message;
  onSent: () => void;
  onCanSend: (can: boolean) => void;
  onReady: (handle: ComposerHandle | null) => void;
  /** AI conversations: the space asked about (none for all) and deep thinking. */
  aiOptions?: { spaceId?: string; proMode?: boolean };
}

/** Where dictation starts: after the last block that holds text, else in the first block, never after empty lines. */
function dictationStart(blocks: readonly { id: string; content?: unknown }[]) {
  const written = blocks.filter((b) => Array.isArray(b.content) && (b.content as { text?: string }[]).some((c) => (c.text ?? '').trim() || !('text' in c)));
  return written.at(-1) ?? blocks[0];
}

const emptyParagraphs = () => [{ type: 'paragraph' as const }, { type: 'paragraph' as const }];

const takesText = (el: Element | null) =>
  !!el && (el instanceof HTMLInputElement || el instanceof HTMLTextAreaElement || (el as HTMLElement).isContentEditable);

interface SuggestionMenus {
  shown: () => boolean;
  openSuggestionMenu: (trigger: string, state?: { deleteTriggerCharacter?: boolean; ignoreQueryLength?: boolean }) => void;
}

// Mention menus open above the caret, and stay short enough to leave the conversation in sight.
const FLOATING_ABOVE = suggestionMenuFloating('top-start', 350);

export default function DeferredEditorView({ chat, placeholder, autoFocus = true, replyingTo, onSent, onCanSend, onReady, aiOptions }: Props) {
  const { i18n } = useTranslation();
  const { project: addressSpace } = useParams();
  const draft = editedHere(useChatStore((s) => s.draftMessage), replyingTo);
  const isAiChat = chat.type === 'ai';
  const { setMessage } = useMessageCreate();
  const { editMessage } = useMessageEdit();
  const { onUploadImage } = useChatUpload(chat);
  const { requestAI } = useAiStream(isAiChat ? chat.id : '');
  const fileInput = useRef<HTMLInputElement>(null);
  const dictionary = (locales as Record<string, typeof locales.en>)[i18n.language] ?? locales.en;

  const editor = useCreateBlockNote({
    schema: chatSchema,
    dictionary: { ...dictionary, placeholders: { ...dictionary.placeholders, default: placeholder, emptyDocument: placeholder } },
    initialContent: draft ? (draftBlocks(draft.body) as never) : emptyParagraphs(),
    pasteHandler: ({ event, editor: target, defaultPasteHandler }) => {
      const table = pastedTableText(event.clipboardData);
      return table === null ? defaultPasteHandler() : target.pasteText(table);
    },
  }) as unknown as AppEditor;
  const mentionEditor = editor as unknown as MentionEditor;
  const menus = () => editor.getExtension('suggestionMenu') as unknown as SuggestionMenus | undefined;
  const space = chat.type === 'task' ? (chat.project?.id ?? addressSpace) : addressSpace;
  const { peopleItems, contentItems } = useMentionMenus(mentionEditor, space, addressSpace);

  const reset = () => {
    try {
      editor.replaceBlocks(editor.document, emptyParagraphs());
      editor.focus();
      editor.setTextCursorPosition(editor.document[0], 'start');
    } catch {
      // An editor that is not ready yet refuses the cursor; nothing to undo.
    }
  };

  const latest = useRef({ draft, replyingTo, aiOptions });
  latest.current = { draft, replyingTo, aiOptions };

  const send = () => {
    const payload = getChatInputSendPayload(editor);
    if (!payload) return;
    const body = JSON.stringify(payload.blocks);
    const { draft: editing, replyingTo: parent } = latest.current;
    if (isAiChat) {
      const { spaceId, proMode } = latest.current.aiOptions ?? {};
      void requestAI({ message: payload.plainText, ...(spaceId ? { spaceId } : {}), ...(proMode ? { proMode } : {}) });
    }
    else if (editing) {
      void editMessage(editing, body, payload.entities).catch(() => undefined);
      useChatStore.getState().setDraftMessage(undefined);
    } else {
      void setMessage({
        variables: { body, type: 'text', [mapChatType[chat.type]]: chat.id, entities: payload.entities, ...(parent ? { parentId: parent.id } : {}) },
      }).catch(() => undefined);
      onSent();
    }
    reset();
  };

  const cancelEdit = () => {
    useChatStore.getState().setDraftMessage(undefined);
    reset();
  };

  const speechBlock = useRef<string | undefined>(undefined);
  const handleRef = useRef<ComposerHandle | null>(null);
  handleRef.current = {
    send,
    cancelEdit,
    // At the caret, as typed: nothing already written is cut.
    insertAssistant: () => {
      editor.focus();
      editor.insertInlineContent([{ type: 'mention', props: { ...BRAIN_MENTION } }, ' '] as never);
    },
    attach: () => fileInput.current?.click(),
    openMenu: (trigger) => {
      editor.focus();
      editor.insertInlineContent(trigger);
      setTimeout(() => menus()?.openSuggestionMenu(trigger, { deleteTriggerCharacter: false, ignoreQueryLength: true }), 50);
    },
    insertText: (text) => {
      editor.focus();
      editor.insertInlineContent(text);
    },
    insertSpeechSegment: (sentence) => {
      speechBlock.current = insertSpeechSegmentIntoEditor(editor, sentence, speechBlock.current ?? dictationStart(editor.document)?.id);
    },
    endSpeech: () => {
      const last = speechBlock.current;
      speechBlock.current = undefined;
      editor.focus();
      if (!last) return;
      dropEmptyTailAfter(editor, last);
      // The caret follows the inserted text.
      if (editor.getBlock(last)) editor.setTextCursorPosition(last, 'end');
    },
  };
  useEffect(() => {
    onReady({
      send: () => handleRef.current?.send(),
      cancelEdit: () => handleRef.current?.cancelEdit(),
      insertAssistant: () => handleRef.current?.insertAssistant(),
      attach: () => handleRef.current?.attach(),
      openMenu: (c) => handleRef.current?.openMenu(c),
      insertText: (text) => handleRef.current?.insertText(text),
      insertSpeechSegment: (sentence) => handleRef.current?.insertSpeechSegment(sentence),
      endSpeech: () => handleRef.current?.endSpeech(),
    });
    return () => onReady(null);
  }, [onReady]);

  // Focus shortly after mounting, unless the reader is typing somewhere else.
  useEffect(() => {
    if (!autoFocus) return;
    const timer = setTimeout(() => {
      if (!takesText(document.activeElement)) editor.focus();
    }, 100);
    return () => clearTimeout(timer);
  }, [editor, autoFocus]);

  // A message chosen for editing takes the editor's place, its text ready to change.
  const editingId = draft?.id;
  useEffect(() => {
    const editing = latest.current.draft;
    if (!editingId || !editing) return;
    try {
      editor.replaceBlocks(editor.document, draftBlocks(editing.body) as never);
      editor.focus();
      editor.setTextCursorPosition(editor.document[editor.document.length - 1], 'end');
    } catch {
      // An editor that is not ready yet refuses the cursor; the content is in place.
    }
  }, [editingId, editor]);

  // A starter or another panel may hand this conversation a text to start from.
  const prefill = useChatStore((s) => (s.inputPrefill?.chatId === chat.id ? s.inputPrefill : undefined));
  useEffect(() => {
    if (!prefill) return;
    editor.replaceBlocks(editor.document, [{ type: 'paragraph', content: prefill.text }]);
    editor.focus();
    editor.setTextCursorPosition(editor.document[0], 'end');
    useChatStore.getState().setInputPrefill(undefined);
  }, [prefill, editor]);

  const onChange = () => {
    // Keep at least two blocks, so the caret always has a line below.
    if (editor.document.length < 2) editor.insertBlocks([{ type: 'paragraph' }], editor.document[editor.document.length - 1], 'after');
    onCanSend(getChatInputSendPayload(editor) !== null);
  };

  const onKeyDownCapture = (e: KeyboardEvent) => {
    if (e.key === 'Enter' && !e.shiftKey && !e.nativeEvent.isComposing) {
      // An open mention or channel menu owns Enter.
      if (menus()?.shown()) return;
      e.preventDefault();
      e.stopPropagation();
      send();
    } else if (e.key === 'Escape' && latest.current.draft) {
      e.preventDefault();
      cancelEdit();
    }
  };

  const onPaste = (e: ClipboardEvent) => {
    if (isAiChat) return;
    const image = Array.from(e.clipboardData?.items ?? []).find((i) => i.kind === 'file' && i.type.startsWith('image/'))?.getAsFile();
    if (!image) return;
    e.preventDefault();
    e.stopPropagation();
    void onUploadImage({ target: { files: [image] } });
  };

  return (
    <div onKeyDownCapture={onKeyDownCapture} onPasteCapture={onPaste} data-testid="composer-editor">
      <BlocknoteView editor={editor} scheme="light" sideMenu={false} slashMenu={false} formattingToolbar={false} onChange={onChange} translate="no">
        <ComposerToolbar />
        <SuggestionMenuController triggerCharacter="@" getItems={peopleItems} floatingUIOptions={FLOATING_ABOVE} />
        {!isAiChat && <SuggestionMenuController triggerCharacter="#" getItems={contentItems} floatingUIOptions={FLOATING_ABOVE} />}
      </BlocknoteView>
      {!isAiChat && (
        <input
          ref={fileInput}
          type="file"
          multiple
          hidden
          data-testid="composer-file-input"
          onChange={(e) => {
            void onUploadImage(e);
            e.target.value = '';
          }}
        />
      )}
    </div>
  );
}
