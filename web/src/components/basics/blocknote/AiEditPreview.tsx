import { useTranslation } from 'react-i18next';
import { useCreateBlockNote } from '@blocknote/react';
import type { DiffBlock } from '../version-history/version-diff';
import BlocknoteView from './BlocknoteView';
import { BLOCKNOTE_HEADING_CLASSES } from './constants';
import { schema } from './schema';

export interface AiEditPreviewProps {
  diffBlocks: DiffBlock[];
  previewKey: string;
  onAccept: () => void;
  onDiscard: () => void;
}

function MarkedUp({ blocks }: { blocks: DiffBlock[] }) {
  const editor = useCreateBlockNote({ schema, initialContent: blocks as never }, [blocks]);
  return <BlocknoteView editor={editor} editable={false} className={BLOCKNOTE_HEADING_CLASSES} sideMenu={false} formattingToolbar={false} />;
}

/** The assistant's change as a marked-up copy of the body, to accept or discard. */
export default function AiEditPreview({ diffBlocks, previewKey, onAccept, onDiscard }: AiEditPreviewProps) {
  const { t } = useTranslation();
  return (
    <div data-testid="ai-edit-preview" className="relative">
      <div className="sticky top-2 z-10 flex justify-end gap-2" style={{ paddingRight: 'var(--page-gutter, 54px)' }}>
        <button type="button" className="rounded-md bg-primary-hover px-3 py-1 text-[13px]" onClick={onDiscard}>
          {t('ai_edit.discard')}
        </button>
        <button type="button" className="rounded-md bg-blue-600 px-3 py-1 text-[13px] text-white" onClick={onAccept}>
          {t('ai_edit.accept')}
        </button>
      </div>
      <MarkedUp key={previewKey} blocks={diffBlocks} />
    </div>
  );
}
