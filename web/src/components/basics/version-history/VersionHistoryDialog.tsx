import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useCreateBlockNote } from '@blocknote/react';
import { Avatar, Dialog, Icon, qvBiAskAiMono, qvClose, qvHistory, showToast } from '../../../vestrel';
import { useDocumentVersions } from '../../../hooks/use-document-versions';
import BlocknoteView from '../blocknote/BlocknoteView';
import { getLiveEditor } from '../blocknote/editor-registry';
import { schema, type AppEditor } from '../blocknote/schema';
import { flushPendingVersion, type DocumentVersion } from '../blocknote/use-version-snapshots';
import { buildDiffBlocks, type DiffBlock } from './version-diff';

export interface VersionHistoryDialogProps {
  documentId: string;
  title?: string | null;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

const EMPTY: DiffBlock[] = [{ type: 'paragraph', props: {}, content: [], children: [] }];

/** The stored body as blocks, or nothing when it is not a non-empty block list. */
export function parseBlocks(content: string | undefined): DiffBlock[] | null {
  if (!content) return null;
  try {
    const parsed = JSON.parse(content);
    return Array.isArray(parsed) && parsed.length ? (parsed as DiffBlock[]) : null;
  } catch {
    return null;
  }
}

const sameDay = (a: Date, b: Date) => a.toDateString() === b.toDateString();

function Preview({ blocks }: { blocks: DiffBlock[] }) {
  const editor = useCreateBlockNote({ schema, initialContent: blocks as never }, [blocks]);
  return (
    <div className="mx-auto w-full max-w-[680px]" data-testid="version-preview">
      <BlocknoteView editor={editor} editable={false} />
    </div>
  );
}

function Skeleton({ rows }: { rows: number }) {
  return (
    <div className="flex animate-pulse flex-col gap-3 p-4" aria-busy="true">
      {Array.from({ length: rows }, (_, i) => (
        <div key={i} className="h-4 rounded-sm bg-primary-hover" />
      ))}
    </div>
  );
}

function AiBadge() {
  return (
    <span className="inline-flex items-center gap-1 rounded bg-purple-500/20 px-1.5 text-[11px] text-purple-300">
      <Icon icon={qvBiAskAiMono} size="xsmall" />
      AI
    </span>
  );
}

function Authors({ authors }: { authors: DocumentVersion['authors'] }) {
  const names = authors.slice(0, 2).map((a) => a.firstname ?? '').join(', ');
  const more = authors.length > 2 ? ` +${authors.length - 2}` : '';
  return (
    <span className="flex items-center gap-1 text-[12px] text-secondaryText">
      {authors.slice(0, 3).map((a) => (
        <Avatar key={a.id} size="3xsmall">
          {a.profileImg && <Avatar.Image src={a.profileImg} alt="" />}
          <Avatar.Fallback>{(a.firstname ?? '').charAt(0) || '?'}</Avatar.Fallback>
        </Avatar>
      ))}
      {names}
      {more}
    </span>
  );
}

/** Browses a body's versions, each shown as the changes it made, and puts a chosen one back into the live editor. */
export default function VersionHistoryDialog({ documentId, title, open, onOpenChange }: VersionHistoryDialogProps) {
  const { t, i18n } = useTranslation();
  const [flushed, setFlushed] = useState(false);
  const [liveText, setLiveText] = useState<string | null>(null);
  const [chosen, setChosen] = useState<string | null>(null);
  const [contents, setContents] = useState<Record<string, string>>({});
  const { versions, loading, hasError, loadVersionContent } = useDocumentVersions({ documentId, skip: !open || !flushed });

  // Writes the work on screen first, so the list includes it.
  useEffect(() => {
    if (!open) {
      setFlushed(false);
      setLiveText(null);
      setChosen(null);
      setContents({});
      return;
    }
    let live = true;
    void flushPendingVersion(documentId)
      .catch(() => undefined)
      .finally(() => {
        if (!live) return;
        const editor = getLiveEditor<AppEditor>(documentId);
        setLiveText(editor ? JSON.stringify(editor.document) : null);
        setFlushed(true);
      });
    return () => {
      live = false;
    };
  }, [open, documentId]);

  const selectedIndex = Math.max(0, versions.findIndex((v) => v.id === chosen));
  const selected = versions[selectedIndex] as DocumentVersion | undefined;
  const previous = versions[selectedIndex + 1] as DocumentVersion | undefined;

  useEffect(() => {
    const missing = [selected?.id, previous?.id].filter((id): id is string => !!id && !(id in contents));
    if (!missing.length) return;
    let live = true;
    void Promise.all(missing.map((id) => loadVersionContent(id).then((c) => [id, c] as const))).then((loaded) => {
      const got = loaded.filter((pair): pair is readonly [string, string] => pair[1] !== undefined);
      // A pass where every load failed stores nothing, and is not tried again on its own.
      if (!live || !got.length) return;
      setContents((c) => ({ ...c, ...Object.fromEntries(got) }));
    });
    return () => {
      live = false;
    };
  }, [selected?.id, previous?.id, contents, loadVersionContent]);

  const currentId = versions[0] && liveText !== null && contents[versions[0].id] === liveText ? versions[0].id : null;
  const selectedContent = selected ? contents[selected.id] : undefined;

  const blocks = useMemo(() => {
    if (selectedContent === undefined) return null;
    const mine = parseBlocks(selectedContent) ?? EMPTY;
    if (!previous) return mine;
    const before = contents[previous.id];
    if (before === undefined) return null;
    return buildDiffBlocks(parseBlocks(before), mine);
  }, [selectedContent, previous, contents]);

  const timeOf = (v: DocumentVersion) =>
    v.id === currentId ? t('history.current') : new Date(v.createdAt).toLocaleTimeString(i18n.language, { hour: 'numeric', minute: '2-digit' });
  const dayOf = (iso: string) => {
    const d = new Date(iso);
    const today = new Date();
    const yesterday = new Date(today.getTime() - 86_400_000);
    if (sameDay(d, today)) return t('general.today', 'Today');
    if (sameDay(d, yesterday)) return t('general.yesterday', 'Yesterday');
    return d.toLocaleDateString(i18n.language, { month: 'long', day: 'numeric', year: 'numeric' });
  };

  const restore = () => {
    const parsed = parseBlocks(selectedContent);
    const editor = getLiveEditor<AppEditor>(documentId);
    const failed = () => showToast({ variant: 'info', title: '', description: t('history.restore-failed') });
    if (!parsed || !editor) {
      console.warn('version restore: no content or no live editor', documentId);
      failed();
      return;
    }
    try {
      editor.replaceBlocks(editor.document, parsed as never);
    } catch (e) {
      console.warn('version restore failed', e);
      failed();
      return;
    }
    onOpenChange(false);
  };

  let day = '';
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <Dialog.Content
        variant="dark"
        enableClose={false}
        className="!flex-row h-[70vh] w-[90vw] max-w-[960px] gap-0 overflow-hidden !p-0"
        aria-describedby={undefined}
      >
        <Dialog.Title className="sr-only">{t('history.title')}</Dialog.Title>
        <Dialog.Description className="sr-only">{t('history.description')}</Dialog.Description>
        <section className="flex h-full min-w-0 flex-1 flex-col">
          <header className="flex h-12 shrink-0 items-center gap-2 border-b border-primaryBorder px-4 text-[13px]">
            <Icon icon={qvHistory} size="small" />
            <span className="truncate font-semibold">{title || t('history.title')}</span>
            {selected && <span className="text-secondaryText">{timeOf(selected)}</span>}
            {selected?.kind === 'ai' && <AiBadge />}
            <button
              type="button"
              className="ml-auto rounded-md bg-primary-hover px-3 py-1 disabled:opacity-50"
              disabled={selectedContent === undefined || !selected || selected.id === currentId}
              onClick={restore}
            >
              {t('history.restore')}
            </button>
          </header>
          <div className="min-h-0 flex-1 overflow-auto py-4">{blocks ? <Preview blocks={blocks} /> : selected || loading || !flushed ? <Skeleton rows={3} /> : null}</div>
        </section>
        <aside className="flex h-full w-[280px] shrink-0 flex-col border-l border-primaryBorder">
          <header className="flex h-12 shrink-0 items-center justify-between px-4 text-[13px] font-semibold">
            {t('history.versions')}
            <Dialog.Close>
              <button type="button" aria-label={t('vestrel.close', 'Close')}>
                <Icon icon={qvClose} size="xsmall" />
              </button>
            </Dialog.Close>
          </header>
          <div className="min-h-0 flex-1 overflow-auto px-2 pb-2" data-testid="version-list">
            {!flushed || (loading && !versions.length) ? (
              <Skeleton rows={5} />
            ) : hasError && !versions.length ? (
              <p className="p-3 text-[13px] text-secondaryText">{t('history.error')}</p>
            ) : !versions.length ? (
              <p className="p-3 text-[13px] text-secondaryText">{t('history.empty')}</p>
            ) : (
              versions.map((v) => {
                const label = dayOf(v.createdAt);
                const heading = label !== day ? label : null;
                day = label;
                return (
                  <div key={v.id}>
                    {heading && <div className="px-2 pb-1 pt-3 text-[11px] uppercase text-secondaryText">{heading}</div>}
                    <button
                      type="button"
                      aria-pressed={v.id === selected?.id}
                      onClick={() => setChosen(v.id)}
                      className="flex w-full flex-col items-start gap-1 rounded-md px-2 py-1.5 text-left text-[13px] aria-pressed:bg-primary-hover"
                    >
                      <span className="flex items-center gap-2">
                        {timeOf(v)}
                        {v.kind === 'ai' && <AiBadge />}
                      </span>
                      <Authors authors={v.authors ?? []} />
                    </button>
                  </div>
                );
              })
            )}
          </div>
        </aside>
      </Dialog.Content>
    </Dialog>
  );
}
