import type { ReactElement } from 'react';
import { BasicTextStyleButton, getFormattingToolbarItems } from '@blocknote/react';

/** The editor component's formatting items with the inline-code button after strike, before the alignment and colour. */
export function formattingToolbarItems(): ReactElement[] {
  return getFormattingToolbarItems().flatMap((item) =>
    item.key === 'strikeStyleButton' ? [item, <BasicTextStyleButton key="codeStyleButton" basicTextStyle="code" />] : [item],
  );
}
