import { afterEach, expect, it, vi } from 'vitest';
import { render, cleanup } from '@testing-library/react';
import { BlockNoteEditor } from '@blocknote/core';
import { FormattingToolbarController } from '@blocknote/react';
import BlocknoteView from './BlocknoteView';
import { schema, type AppEditor } from './schema';

afterEach(cleanup);

it("the viewport's place and size on the root element do not change once a body is in the page", () => {
  const editor = BlockNoteEditor.create({ schema } as never) as unknown as AppEditor;
  editor.replaceBlocks(editor.document, Array.from({ length: 50 }, (_, i) => ({ type: 'paragraph' as const, content: `Block ${i + 1}` })));
  // Each setting of a viewport property on the root: a change with blocks in the page restyles all of them.
  const changedOverBlocks: string[] = [];
  const root = document.documentElement.style;
  const setProperty = root.setProperty.bind(root);
  const spy = vi.spyOn(root, 'setProperty').mockImplementation((name, value, priority) => {
    if (name.startsWith('--bn-vv-') && root.getPropertyValue(name) !== value && document.querySelector('.bn-block-outer')) changedOverBlocks.push(name);
    setProperty(name, value, priority);
  });
  render(
    <BlocknoteView editor={editor} editable formattingToolbar={false} sideMenu={false} slashMenu={false}>
      <FormattingToolbarController />
    </BlocknoteView>,
  );
  spy.mockRestore();
  expect(document.querySelectorAll('.bn-block-outer')).toHaveLength(50);
  expect(root.getPropertyValue('--bn-vv-height')).not.toBe('');
  expect(changedOverBlocks).toEqual([]);
});
