import { describe, expect, it } from 'vitest';
import { mobileToolbarItems } from './MobileEditorToolbar';
import { formattingToolbarItems } from './toolbar-items';

const keysOf = (items: { key: string | null }[]) => items.map((item) => item.key ?? '');
// The text styles, then the alignment, then the colour, as both toolbars show them.
const inOrder = ['boldStyleButton', 'italicStyleButton', 'underlineStyleButton', 'strikeStyleButton', 'codeStyleButton', 'textAlignLeftButton', 'colorStyleButton'];
const order = (keys: string[]) => inOrder.map((key) => keys.indexOf(key));

describe('formatting toolbar items', () => {
  it('the desktop toolbar has the code button between strike and the colour', () => {
    const keys = keysOf(formattingToolbarItems());
    const at = order(keys);
    expect(at.every((i) => i >= 0)).toBe(true);
    expect([...at].sort((a, b) => a - b)).toEqual(at);
    expect(keys.indexOf('codeStyleButton')).toBe(keys.indexOf('strikeStyleButton') + 1);
  });

  it('the phone toolbar has it in the same place, and no link button', () => {
    const editor = { dictionary: { slash_menu: {} } } as never;
    const keys = keysOf(mobileToolbarItems(editor, <span key="ai" />));
    expect(keys.indexOf('codeStyleButton')).toBe(keys.indexOf('strikeStyleButton') + 1);
    expect(keys.indexOf('codeStyleButton')).toBeLessThan(keys.indexOf('colorStyleButton'));
    expect(keys).not.toContain('createLinkButton');
  });
});
