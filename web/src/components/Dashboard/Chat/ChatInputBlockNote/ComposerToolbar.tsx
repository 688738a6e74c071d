import { flip, offset, shift } from '@floating-ui/react';
import {
  BasicTextStyleButton,
  ColorStyleButton,
  CreateLinkButton,
  FormattingToolbar,
  FormattingToolbarController,
  NestBlockButton,
  UnnestBlockButton,
} from '@blocknote/react';

/** Text formatting only: a message has no block kinds to switch to, no alignment and no files to caption. */
export const composerToolbarItems = () => [
  <BasicTextStyleButton basicTextStyle="bold" key="bold" />,
  <BasicTextStyleButton basicTextStyle="italic" key="italic" />,
  <BasicTextStyleButton basicTextStyle="underline" key="underline" />,
  <BasicTextStyleButton basicTextStyle="strike" key="strike" />,
  <BasicTextStyleButton basicTextStyle="code" key="code" />,
  <ColorStyleButton key="color" />,
  <NestBlockButton key="nest" />,
  <UnnestBlockButton key="unnest" />,
  <CreateLinkButton key="link" />,
];

function ComposerFormattingToolbar() {
  return <FormattingToolbar>{composerToolbarItems()}</FormattingToolbar>;
}

// 10 px off the selection; it flips above or below only, and shifts to stay in view.
const TOOLBAR_FLOATING = { useFloatingOptions: { middleware: [offset(10), flip({ mainAxis: true, crossAxis: false }), shift()] } };

/** The composer's formatting toolbar over a text selection. */
export function ComposerToolbar() {
  return <FormattingToolbarController formattingToolbar={ComposerFormattingToolbar} floatingUIOptions={TOOLBAR_FLOATING} />;
}
