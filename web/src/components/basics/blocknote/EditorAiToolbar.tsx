import { createContext, useContext, useEffect, useRef, useState } from 'react';
import { Mic } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { filterSuggestionItems } from '@blocknote/core';
import { SideMenuExtension } from '@blocknote/core/extensions';
import {
  DragHandleMenu,
  FormattingToolbar,
  FormattingToolbarController,
  RemoveBlockItem,
  SuggestionMenuController,
  getDefaultReactSlashMenuItems,
  useComponentsContext,
  useExtensionState,
} from '@blocknote/react';
import { useAiTool, type AiToolEditor, type Toolbar } from '../../../hooks/use-ai-tool';
import { Icon, qvMuLogoBrain } from '../../../vestrel';
import { useAiBarStore } from '../../stores/ai-bar-state';
import { AiTool } from './AiTool';
import { cleanAiMarks, selectRangeAndOpenAI, type CleanEditor, type RangeEditor } from './utils/range-utils';
import { MobileEditorToolbar, mobileToolbarItems } from './MobileEditorToolbar';
import { HeadingSideMenu } from './HeadingSideMenu';
import { formattingToolbarItems } from './toolbar-items';
import { SUGGESTION_MENU_FLOATING } from './suggestion-floating';
import { AI_HIGHLIGHT } from './constants';
import { useSpeechToText } from '../../../hooks/speech/use-speech-to-text';
import SpeechRecordingOverlay from '../../Dashboard/Chat/SpeechRecordingOverlay';
import { insertSpeechSegmentIntoEditor } from './speech-segment';
import { useCaretEmojiPicker, type CaretEmojiEditor } from './CaretEmojiPicker';
import type { AppEditor } from './schema';

type ToolbarEditor = AiToolEditor &
  RangeEditor &
  Omit<CleanEditor, 'updateBlock'> &
  Pick<CaretEmojiEditor, 'insertInlineContent'> & {
    domElement?: HTMLElement;
    focus: () => void;
    addStyles: (styles: Record<string, string>) => void;
    updateBlock: (block: SideBlock, update: { content: InlineItem[] }) => unknown;
    getBlock: (id: string) => SideBlock | undefined;
    onSelectionChange: (callback: () => void) => () => void;
    _tiptapEditor: RangeEditor['_tiptapEditor'] & {
      state: {
        selection: { from: number; to: number; $head: { parentOffset: number; parent: { isTextblock: boolean; content: { size: number } } } };
      };
      view: { posAtDOM: (node: Node, offset: number) => number };
    };
  };

type InlineItem = { type: string; text?: string; styles?: Record<string, unknown> };
type SideBlock = { id: string; type: string; content?: unknown };

/**
 * Hands a whole block to the AI toolbar: its text is selected (and, from the side menu, marked as the passage
 * asked about); without a block the toolbar opens as it is. Waits for the
 * side menu's dropdown to close, which gives the focus back to its handle.
 */
export function askAiOnBlock(editor: ToolbarEditor, block: SideBlock | undefined, setToolbar: (toolbar: Toolbar) => void, mark = true) {
  if (!block) return setToolbar('ai');
  const items = Array.isArray(block.content) ? (block.content as InlineItem[]) : [];
  if (mark && items.some((item) => item.type === 'text'))
    editor.updateBlock(block, {
      content: items.map((item) => (item.type === 'text' ? { ...item, styles: { ...item.styles, textColor: 'white', backgroundColor: AI_HIGHLIGHT } } : item)),
    });
  window.setTimeout(() => {
    const inline = editor.domElement?.querySelector(`[data-id="${CSS.escape(block.id)}"] .bn-inline-content`);
    editor.focus();
    if (!inline) return setToolbar('ai');
    const { view } = editor._tiptapEditor;
    selectRangeAndOpenAI(editor, { from: view.posAtDOM(inline, 0), to: view.posAtDOM(inline, inline.childNodes.length) }, setToolbar);
  }, 50);
}

/** The caret at the very start of a line's text: where Space asks the assistant rather than typing a blank. */
function atLineStart(editor: ToolbarEditor): boolean {
  const { $head } = editor._tiptapEditor.state.selection;
  return $head.parent.isTextblock && $head.parentOffset === 0;
}

/** Takes the blank that Space put before a line's text back out. */
function dropLeadingBlank(editor: ToolbarEditor, block: SideBlock) {
  const items = Array.isArray(block.content) ? (block.content as InlineItem[]) : [];
  const [first, ...rest] = items;
  if (first?.type !== 'text' || !first.text?.startsWith(' ')) return;
  const text = first.text.slice(1);
  editor.updateBlock(block, { content: text ? [{ ...first, text }, ...rest] : rest });
}

// The slash menu's assistant item; the product's name is not translated.
const SLASH_AI = { title: 'Ask Tessarune AI', subtext: 'Generate content with AI', aliases: ['ai', 'askai', 'tessarune'] };
/** The Ask AI button's tooltip. */
const ASK_AI_TOOLTIP = 'Tessarune AI';

/**
 * The editor's formatting toolbar with its AI form. Space at the start of a line, or the toolbar's AI button, opens
 * the AI form; while the AI bar holds this selection, the button hands the caret to the bar instead.
 */
export function EditorAiToolbar({
  editor,
  id,
  spaceId,
  category,
  title,
  onAiApplied,
  isMobile,
}: {
  editor: ToolbarEditor;
  id?: string;
  spaceId?: string;
  category?: string;
  title?: string;
  onAiApplied?: () => void;
  isMobile?: boolean;
}) {
  const { t } = useTranslation();
  const [toolbar, setToolbar] = useState<Toolbar>('basic');
  const ai = useAiTool({ editor, setToolbar, title, onAiApplied, itemId: id, spaceId, category });
  const { loading, streamingMessage } = ai;
  const current = useRef(toolbar);
  current.current = toolbar;
  // The line whose start got a blank for the toolbar to hang on, while it is open.
  const hungOn = useRef<string | undefined>(undefined);

  // Read at the key press: the editor's element exists only once its view has mounted.
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== ' ' || e.metaKey || e.ctrlKey || e.altKey || current.current === 'ai') return;
      if (!(e.target instanceof Node) || !editor.domElement?.contains(e.target) || !atLineStart(editor)) return;
      e.preventDefault();
      e.stopPropagation();
      const { from, to, $head } = editor._tiptapEditor.state.selection;
      hungOn.current = from === to && $head.parent.content.size > 0 ? (editor.getTextCursorPosition().block as SideBlock).id : undefined;
      selectRangeAndOpenAI(editor, { from, to }, setToolbar);
    };
    document.addEventListener('keydown', onKey, true);
    return () => document.removeEventListener('keydown', onKey, true);
  }, [editor]);

  // Leaving the AI form, however it is left, takes the marks and blanks made for it out of the body.
  const wasAi = useRef(false);
  useEffect(() => {
    if (toolbar === 'ai') wasAi.current = true;
    else if (wasAi.current) {
      wasAi.current = false;
      cleanAiMarks(editor as never, AI_HIGHLIGHT);
      const line = hungOn.current && editor.getBlock(hungOn.current);
      hungOn.current = undefined;
      if (line) dropLeadingBlank(editor, line);
    }
  }, [toolbar, editor]);

  // Leaving the passage leaves the AI form, unless an answer is coming or waiting.
  useEffect(
    () =>
      editor.onSelectionChange(() => {
        if (!editor.getSelectedText() && !loading && !streamingMessage) setToolbar('basic');
      }),
    [editor, loading, streamingMessage],
  );

  // Dictation: each accepted sentence goes after the previous one's block, the first after the caret's.
  const speechBlock = useRef<string | undefined>(undefined);
  const speech = useSpeechToText({
    onSegmentComplete: (sentence) => {
      speechBlock.current = insertSpeechSegmentIntoEditor(editor as unknown as AppEditor, sentence, speechBlock.current);
    },
    onTranscriptComplete: () => editor.focus(),
  });
  const dictating = speech.state.isRecording || speech.state.isProcessing || speech.state.isPendingAccept;
  /** Dictates after `blockId` (the side menu's block), else after the caret's. */
  const dictate = (blockId?: string) => {
    speechBlock.current = blockId ?? (editor.getTextCursorPosition().block as { id: string }).id;
    void speech.startRecording();
  };
  const emoji = useCaretEmojiPicker(editor);

  const openAi = () => {
    const bar = useAiBarStore.getState();
    if (bar.hasDocSelection) return bar.focusBar();
    // The passage stays marked while the assistant works on it, the selection being the toolbar's input's.
    editor.addStyles({ textColor: 'white', backgroundColor: AI_HIGHLIGHT });
    setToolbar('ai');
  };

  // The slash menu's first item asks the assistant to write at the caret; its emoji item opens the app's picker.
  const slashItems = async (query: string) =>
    filterSuggestionItems(
      [
        {
          ...SLASH_AI,
          group: 'AI',
          icon: <Icon icon={qvMuLogoBrain} size="small" />,
          // The block at the caret is the passage, once the menu has closed.
          onItemClick: () => askAiOnBlock(editor, editor.getTextCursorPosition().block as SideBlock | undefined, setToolbar, false),
        },
        {
          title: t('docs.voice_to_text'),
          aliases: ['voice', 'speech', 'microphone', 'mic', 'stt', 'dictate'],
          group: 'AI',
          subtext: t('chat_input.transcribing'),
          icon: <Mic className="h-[18px] w-[18px]" />,
          onItemClick: () => dictate(),
        },
        ...getDefaultReactSlashMenuItems(editor as never).map((item) => ((item as { key?: string }).key === 'emoji' ? { ...item, onItemClick: emoji.open } : item)),
      ],
      query,
    );

  const form: ToolbarForm = { toolbar, setToolbar, editor, ai, isMobile, openAi, dictate };
  // One component for the controller's whole life: a new one each render would remount the form and drop its focus.
  return (
    <ToolbarFormContext.Provider value={form}>
      {isMobile ? <MobileToolbarForm /> : <FormattingToolbarController formattingToolbar={ToolbarFormView} />}
      <SuggestionMenuController triggerCharacter="/" getItems={slashItems} floatingUIOptions={SUGGESTION_MENU_FLOATING} />
      <HeadingSideMenu dragHandleMenu={BlockActionsMenu} />
      {emoji.picker}
      {dictating && (
        <div className="fixed bottom-6 right-6 z-50 h-[200px] w-[320px]">
          <SpeechRecordingOverlay
            {...speech.state}
            showSegments={false}
            onStop={() => void speech.stopRecording()}
            onCancel={() => {
              speech.cancelRecording();
              editor.focus();
            }}
            onAccept={speech.acceptTranscript}
            onDiscard={speech.discardTranscript}
            onLanguageChange={speech.setLanguage}
          />
        </div>
      )}
    </ToolbarFormContext.Provider>
  );
}

interface ToolbarForm {
  toolbar: Toolbar;
  setToolbar: (toolbar: Toolbar) => void;
  editor: ToolbarEditor;
  ai: ReturnType<typeof useAiTool>;
  isMobile?: boolean;
  openAi: () => void;
  dictate: (blockId?: string) => void;
}

const ToolbarFormContext = createContext<ToolbarForm | null>(null);

/** The toolbar's Ask AI button, first of its formatting items, with the toolbar's own tooltip. */
function AskAiButton({ onClick }: { onClick: () => void }) {
  const { t } = useTranslation();
  const Components = useComponentsContext();
  if (!Components) return null;
  const label = `${t('aitool.ask')} AI`;
  return (
    <Components.FormattingToolbar.Button
      data-testid="editor-ai-button"
      className="bn-button shrink-0 gap-1"
      mainTooltip={ASK_AI_TOOLTIP}
      label={label}
      onClick={onClick}
    >
      <span className="flex items-center gap-1">
        <Icon icon={qvMuLogoBrain} size="small" />
        {label}
      </span>
    </Components.FormattingToolbar.Button>
  );
}

function AiForm({ form, keyboardOpen }: { form: ToolbarForm; keyboardOpen?: boolean }) {
  const { toolbar, editor, ai, isMobile } = form;
  return (
    <AiTool
      selectedText={editor.getSelectedText()}
      handleAction={ai.handleAction}
      loading={ai.loading}
      toolbar={toolbar}
      streamingMessage={ai.streamingMessage}
      isMobile={isMobile}
      keyboardOpen={keyboardOpen}
      onBack={() => ai.handleAction('discard')}
    />
  );
}

/** The toolbar's current form: the AI form, or the formatting buttons with the AI button first. */
function ToolbarFormView() {
  const form = useContext(ToolbarFormContext);
  if (!form) return null;
  if (form.toolbar === 'ai') return <AiForm form={form} />;
  return <FormattingToolbar>{[<AskAiButton key="ai" onClick={form.openAi} />, ...formattingToolbarItems()]}</FormattingToolbar>;
}

/** The side menu's block actions: hand the block to the assistant, dictate after it, copy, duplicate or remove it. */
function BlockActionsMenu() {
  const { t } = useTranslation();
  const form = useContext(ToolbarFormContext);
  const Components = useComponentsContext();
  const block = useExtensionState(SideMenuExtension, { selector: (state) => state?.block as SideBlock | undefined });
  if (!form || !Components || !block) return null;
  const { Item } = Components.Generic.Menu;
  return (
    <DragHandleMenu>
      <Item className="bn-menu-item" icon={<Icon icon={qvMuLogoBrain} size="small" />} onClick={() => askAiOnBlock(form.editor, block, form.setToolbar)}>
        {t('aitool.ai')}
      </Item>
      <Item className="bn-menu-item" icon={<Mic className="h-[18px] w-[18px]" />} onClick={() => form.dictate(block.id)}>
        {t('docs.voice_to_text')}
      </Item>
      <Item className="bn-menu-item" onClick={() => form.ai.copy(block as never)}>
        {t('aitool.copy')}
      </Item>
      <Item className="bn-menu-item" onClick={() => form.ai.duplicate(block as never)}>
        {t('aitool.duplicate')}
      </Item>
      <RemoveBlockItem>{t('aitool.delete')}</RemoveBlockItem>
    </DragHandleMenu>
  );
}

/** On phones: the toolbar pinned above the keyboard; losing focus closes it like the floating one closing. */
function MobileToolbarForm() {
  const form = useContext(ToolbarFormContext);
  if (!form) return null;
  const { editor, ai, toolbar, openAi } = form;
  return (
    <MobileEditorToolbar
      editor={editor as never}
      onClose={() => ai.handleAction('discard')}
      ai={toolbar === 'ai' ? (keyboardOpen) => <AiForm form={form} keyboardOpen={keyboardOpen} /> : null}
      basic={mobileToolbarItems(editor as never, <AskAiButton key="ai" onClick={openAi} />)}
    />
  );
}

export default EditorAiToolbar;
