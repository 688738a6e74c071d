import { createContext, useContext, type FC } from 'react';
import { offset } from '@floating-ui/react';
import type { BlockNoteEditor } from '@blocknote/core';
import { SideMenuExtension } from '@blocknote/core/extensions';
import { SideMenu, SideMenuController, useBlockNoteEditor, useExtensionState, type SideMenuProps } from '@blocknote/react';

type AnyBlock = { type: string; props: Record<string, unknown> };

/**
 * How far down the side menu sits beside a block. Headings are scaled down here (see the heading classes), and the
 * side menu shrinks with them, so it needs no push down to meet their first line; other blocks keep the editor
 * component's own offsets.
 */
export function sideMenuOffset(editor: BlockNoteEditor<any, any, any>, block: AnyBlock | undefined): number {
  if (!block || block.type === 'heading') return 0;
  const accepts = (editor.schema.blockSpecs as Record<string, { implementation?: { meta?: { fileBlockAccept?: unknown } } }>)[block.type]
    ?.implementation?.meta?.fileBlockAccept;
  if (accepts && !block.props.url) return 12;
  if (block.type === 'file') return 4;
  return block.type === 'audio' || block.type === 'table' ? 15 : 0;
}

/** The side menu in a box that tells the heading level beside it, so the heading scale can size it. */
const DragHandleMenuContext = createContext<FC | undefined>(undefined);

function LevelledSideMenu(props: SideMenuProps) {
  const dragHandleMenu = useContext(DragHandleMenuContext);
  const block = useExtensionState(SideMenuExtension, { selector: (s) => s?.block as AnyBlock | undefined });
  const level = block?.type === 'heading' ? String(block.props.level ?? '') : undefined;
  return (
    <div data-heading-level={level}>
      <SideMenu {...props} dragHandleMenu={dragHandleMenu} />
    </div>
  );
}

/** The editor's side menu, placed for the scaled-down headings; `dragHandleMenu` replaces its handle's menu. */
export function HeadingSideMenu({ dragHandleMenu }: { dragHandleMenu?: FC }) {
  const editor = useBlockNoteEditor();
  const block = useExtensionState(SideMenuExtension, { selector: (s) => s?.block as AnyBlock | undefined });
  return (
    <DragHandleMenuContext.Provider value={dragHandleMenu}>
      <SideMenuController
        sideMenu={LevelledSideMenu}
        floatingUIOptions={{ useFloatingOptions: { middleware: [offset({ crossAxis: sideMenuOffset(editor, block) })] } }}
      />
    </DragHandleMenuContext.Provider>
  );
}
