import { useState } from 'react';
import type { BlockNoteEditor } from '@blocknote/core';
import { MobileMenu, MobileMenuItem, useContentOrSelectionChange } from './mobile-menu';
import { applyColour, PHONE_COLOURS, type ColourKind } from './mobile-blocks';

// eslint-disable-next-line @typescript-eslint/no-explicit-any
type AnyEditor = BlockNoteEditor<any, any, any>;

const currentColours = (editor: AnyEditor) => {
  const styles = editor.getActiveStyles() as { textColor?: string; backgroundColor?: string };
  return { textColor: styles.textColor ?? 'default', backgroundColor: styles.backgroundColor ?? 'default' };
};

/** A swatch "A" in a colour: the text's colour, or a background behind it. */
function Swatch({ kind, colour }: { kind: ColourKind; colour: string }) {
  const attr = kind === 'textColor' ? { 'data-text-color': colour } : { 'data-background-color': colour };
  return (
    <span {...attr} className="inline-flex h-5 w-5 items-center justify-center rounded-sm border border-primaryBorder text-xs font-semibold">
      A
    </span>
  );
}

/** The phone form of the colour button: text and background colours in a menu above the toolbar. */
export function MobileColorStyleButton({ editor }: { editor: AnyEditor }) {
  const [colours, setColours] = useState(() => currentColours(editor));
  useContentOrSelectionChange(() => setColours(currentColours(editor)), editor);
  const picker = editor.dictionary.color_picker;
  const sections: { kind: ColourKind; title: string }[] = [
    { kind: 'textColor', title: picker.text_title },
    { kind: 'backgroundColor', title: picker.background_title },
  ];

  return (
    <MobileMenu
      testId="mobile-colour"
      label={picker.text_title}
      button={
        <span data-text-color={colours.textColor} data-background-color={colours.backgroundColor} className="rounded-sm px-1 font-semibold">
          A
        </span>
      }
    >
      {(close) =>
        sections.map(({ kind, title }) => (
          <div key={kind} className="pb-1">
            <div className="px-2 py-1 text-xs text-secondaryText">{title}</div>
            {PHONE_COLOURS.map((colour) => (
              <MobileMenuItem
                key={colour}
                testId={`mobile-colour-${kind}-${colour}`}
                selected={colours[kind] === colour}
                onPick={() => {
                  close();
                  applyColour(editor as never, kind, colour);
                }}
              >
                <Swatch kind={kind} colour={colour} />
                {(picker.colors as Record<string, string>)[colour] ?? colour}
              </MobileMenuItem>
            ))}
          </div>
        ))
      }
    </MobileMenu>
  );
}

export default MobileColorStyleButton;
