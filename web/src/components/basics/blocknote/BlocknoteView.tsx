import { useMemo, type ComponentProps } from 'react';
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
      <MantineView {...(props as ComponentProps<typeof MantineView>)} theme={THEME} data-color-scheme={scheme} data-mantine-color-scheme={scheme} />
    </BlockNoteContext.Provider>
  );
}
