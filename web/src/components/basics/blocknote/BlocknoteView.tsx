import { useLayoutEffect, useMemo, type ComponentProps } from 'react';
import type { BlockNoteEditor } from '@blocknote/core';
import { BlockNoteContext } from '@blocknote/react';
import { BlockNoteView as MantineView } from '@blocknote/mantine';
import '@blocknote/mantine/style.css';
import { useDocumentTheme, type DocumentTheme } from '../../../hooks/use-document-theme';
import { THEME } from './constants';

// Any schema: the view only paints what the editor holds.
// eslint-disable-next-line @typescript-eslint/no-explicit-any
type ViewProps = Omit<ComponentProps<typeof MantineView>, 'theme' | 'editor'> & { editor: BlockNoteEditor<any, any, any>; scheme?: DocumentTheme };

/**
 * The visual viewport's place and size as the editor's toolbar keeps them on the root element. The toolbar first sets
 * them once the body is in the page, and a changed custom property on the root restyles the whole page: with a long
 * body as dear as drawing it again. Set before the body is drawn, the toolbar's own setting changes nothing.
 */
function ViewportVars() {
  useLayoutEffect(() => {
    const root = document.documentElement.style;
    const vv = window.visualViewport;
    const vars: [string, string][] = [
      ['--bn-vv-top', `${vv?.offsetTop ?? 0}px`],
      ['--bn-vv-left', `${vv?.offsetLeft ?? 0}px`],
      ['--bn-vv-width', `${vv?.width ?? window.innerWidth}px`],
      ['--bn-vv-height', `${vv?.height ?? window.innerHeight}px`],
      ['--bn-vv-scale', `${vv?.scale ?? 1}`],
    ];
    for (const [name, value] of vars) root.setProperty(name, value);
  }, []);
  return null;
}

/**
 * The editor view painted with the app's theme variables, in the app's colour scheme unless `scheme` fixes one; also
 * the read-only previews' view.
 */
export default function BlocknoteView({ scheme: fixed, ...props }: ViewProps) {
  const appScheme = useDocumentTheme();
  const scheme = fixed ?? appScheme;
  const context = useMemo(() => ({ colorSchemePreference: scheme }), [scheme]);
  // THEME paints through the app's theme variables. The scheme reaches the editor component through its context, so
  // its own classes and the menus it floats outside the view follow the same scheme, never the system's.
  return (
    <BlockNoteContext.Provider value={context}>
      <ViewportVars />
      <MantineView {...(props as ComponentProps<typeof MantineView>)} theme={THEME} data-color-scheme={scheme} data-mantine-color-scheme={scheme} />
    </BlockNoteContext.Provider>
  );
}
