import { useMemo, useState } from 'react';
import { editorHasBlockWithType, type BlockNoteEditor } from '@blocknote/core';
import { blockTypeSelectItems } from '@blocknote/react';
import { MobileMenu, MobileMenuItem, useContentOrSelectionChange } from './mobile-menu';

// eslint-disable-next-line @typescript-eslint/no-explicit-any
type AnyEditor = BlockNoteEditor<any, any, any>;
type AnyBlock = { type: string; props: Record<string, unknown> };

const selectedBlocks = (editor: AnyEditor): AnyBlock[] => editor.getSelection()?.blocks ?? [editor.getTextCursorPosition().block];

/** The phone form of the block-type select: the schema's block types in a menu above the toolbar. */
export function MobileBlockTypeSelect({ editor }: { editor: AnyEditor }) {
  const items = useMemo(
    () =>
      blockTypeSelectItems(editor).filter((item) =>
        editorHasBlockWithType(editor, item.type, Object.fromEntries(Object.entries(item.props ?? {}).map(([k, v]) => [k, typeof v])) as never),
      ),
    [editor],
  );
  const [block, setBlock] = useState<AnyBlock>(() => selectedBlocks(editor)[0]);
  useContentOrSelectionChange(() => setBlock(selectedBlocks(editor)[0]), editor);

  const matches = (item: (typeof items)[number]) =>
    item.type === block.type && Object.entries(item.props ?? {}).every(([k, v]) => block.props[k] === v);
  const current = items.find(matches) ?? items[0];
  if (!current) return null;
  const CurrentIcon = current.icon;

  return (
    <MobileMenu
      testId="mobile-block-type"
      label={current.name}
      button={
        <>
          <CurrentIcon size={16} />
          <span className="whitespace-nowrap">{current.name}</span>
        </>
      }
    >
      {(close) =>
        items.map((item) => {
          const ItemIcon = item.icon;
          return (
            <MobileMenuItem
              key={item.name}
              selected={item === current}
              onPick={() => {
                const blocks = selectedBlocks(editor);
                editor.transact(() => {
                  for (const b of blocks) editor.updateBlock(b as never, { type: item.type, props: item.props } as never);
                });
                close();
                editor.focus();
              }}
            >
              <ItemIcon size={16} />
              {item.name}
            </MobileMenuItem>
          );
        })
      }
    </MobileMenu>
  );
}

export default MobileBlockTypeSelect;
