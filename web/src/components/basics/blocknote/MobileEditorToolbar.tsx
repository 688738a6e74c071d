import type { ReactElement } from 'react';
import { Icon, qvImage, qvLayoutGrid, qvMic, qvPaperclip, qvVideo, type IconDrawing } from '../../../vestrel';
import { MobileFormattingToolbar } from './MobileFormattingToolbar';
import { formattingToolbarItems } from './toolbar-items';
import { MobileBlockTypeSelect } from './utils/mobile-block-type-select';
import { MobileColorStyleButton } from './utils/mobile-color-style-button';
import { insertEmptyBlock, type InsertKind, type PhoneEditor } from './utils/mobile-blocks';
import { useKeyboardOffset, useMobileEditorFocus } from './use-mobile-editor-focus';

const INSERTS: { kind: InsertKind; icon: IconDrawing }[] = [
  { kind: 'table', icon: qvLayoutGrid },
  { kind: 'image', icon: qvImage },
  { kind: 'video', icon: qvVideo },
  { kind: 'audio', icon: qvMic },
  { kind: 'file', icon: qvPaperclip },
];

type MobileEditor = PhoneEditor & {
  domElement?: HTMLElement;
  dictionary: { slash_menu: Record<string, { title: string }> };
};

/** The formatting items of the phone toolbar: the desktop ones with the phone menus, no link, then the inserts. */
export function mobileToolbarItems(editor: MobileEditor, askAi: ReactElement): ReactElement[] {
  const items = formattingToolbarItems()
    .filter((item) => item.key !== 'createLinkButton')
    .map((item) => {
      if (item.key === 'blockTypeSelect') return <MobileBlockTypeSelect key="blockTypeSelect" editor={editor as never} />;
      if (item.key === 'colorStyleButton') return <MobileColorStyleButton key="colorStyleButton" editor={editor as never} />;
      return item;
    });
  const inserts = INSERTS.map(({ kind, icon }) => {
    const label = editor.dictionary.slash_menu[kind]?.title ?? kind;
    return (
      <button
        key={`insert-${kind}`}
        type="button"
        data-testid={`mobile-insert-${kind}`}
        aria-label={label}
        title={label}
        className="flex shrink-0 items-center rounded-md p-1.5 hover:bg-primary-hover"
        onClick={() => insertEmptyBlock(editor, kind)}
      >
        <Icon icon={icon} size="small" />
      </button>
    );
  });
  return [askAi, ...items, ...inserts];
}

/**
 * The phone toolbar: pinned above the on-screen keyboard while the editor has focus (at the bottom, clear of the
 * device's safe area, when no keyboard is up). `ai` is its AI form, `basic` the formatting strip.
 */
export function MobileEditorToolbar({
  editor,
  onClose,
  ai,
  basic,
}: {
  editor: MobileEditor;
  onClose: () => void;
  ai: ((keyboardOpen: boolean) => ReactElement) | null;
  basic: ReactElement[];
}) {
  const { isFocused, holdFocus } = useMobileEditorFocus(editor, true, onClose);
  const offset = useKeyboardOffset(isFocused);
  if (!isFocused) return null;
  return (
    <div
      data-mobile-toolbar=""
      data-testid="mobile-toolbar"
      className="fixed inset-x-0 z-50 w-full border-t border-primaryBorder bg-app text-primaryText"
      style={{ bottom: offset, paddingBottom: offset === 0 ? 'env(safe-area-inset-bottom)' : 0 }}
      onPointerDownCapture={holdFocus}
      onTouchStartCapture={holdFocus}
    >
      {ai ? ai(offset > 0) : <MobileFormattingToolbar>{basic}</MobileFormattingToolbar>}
    </div>
  );
}

export default MobileEditorToolbar;
