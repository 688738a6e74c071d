import type { ComponentProps } from 'react';
import type { BlockNoteEditor } from '@blocknote/core';
import { BlockNoteView as MantineView } from '@blocknote/mantine';
import '@blocknote/mantine/style.css';
import { useDocumentTheme } from '../../../hooks/use-document-theme';
import { THEME } from './constants';

// Any schema: the view only paints what the editor holds.
// eslint-disable-next-line @typescript-eslint/no-explicit-any
type ViewProps = Omit<ComponentProps<typeof MantineView>, 'theme' | 'editor'> & { editor: BlockNoteEditor<any, any, any> };

/** The editor view painted with the app's theme and colour scheme; also the read-only previews' view. */
export default function BlocknoteView(props: ViewProps) {
  const scheme = useDocumentTheme();
  // THEME paints through the app's theme variables; the scheme attributes follow the app's theme, not the system's.
  return <MantineView {...(props as ComponentProps<typeof MantineView>)} theme={THEME} data-color-scheme={scheme} data-mantine-color-scheme={scheme} />;
}
