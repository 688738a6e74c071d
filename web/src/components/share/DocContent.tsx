import { useTranslation } from 'react-i18next';
import { useCreateBlockNote } from '@blocknote/react';
import BlocknoteView from '../basics/blocknote/BlocknoteView';
import { schema } from '../basics/blocknote/schema';
import { parseBlocks } from '../basics/version-history/VersionHistoryDialog';
import type { DiffBlock } from '../basics/version-history/version-diff';

export interface DocContentProps {
  description?: DiffBlock[] | string | null;
  emoji?: string | null;
  title?: string | null;
  cover?: string | null;
}

const EMPTY: DiffBlock[] = [{ type: 'paragraph', props: {}, content: [], children: [] }];

function Body({ blocks }: { blocks: DiffBlock[] }) {
  const editor = useCreateBlockNote({ schema, initialContent: blocks as never }, [blocks]);
  return <BlocknoteView editor={editor} editable={false} formattingToolbar={false} sideMenu={false} slashMenu={false} />;
}

/** A doc read-only: its cover, emoji, title and body. */
export default function DocContent({ description, emoji, title, cover }: DocContentProps) {
  const { t } = useTranslation();
  const blocks = Array.isArray(description) ? (description.length ? description : EMPTY) : (parseBlocks(description ?? undefined) ?? EMPTY);
  return (
    <article className="flex flex-col">
      {cover && <img src={cover} alt={t('share.cover')} className="h-[150px] w-full object-cover" />}
      <div className="mx-auto flex w-full max-w-[760px] flex-col gap-2 px-4 py-6">
        {emoji && <span className="text-4xl">{emoji}</span>}
        <h1 className="text-3xl font-bold">{title}</h1>
      </div>
      <div className="mx-auto w-full max-w-[760px]" data-testid="public-doc-body">
        <Body blocks={blocks} />
      </div>
    </article>
  );
}
