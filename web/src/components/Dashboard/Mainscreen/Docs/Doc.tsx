import { Suspense, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { Wall } from '../../../../js/types';
import useDocUpdate from '../../../../hooks/docs/use-doc-update';
import { EDI_WALL } from '../../../../js/graphql/docs';
import { sendParting } from '../../../../utils/data-layer/parting';
import { ITEM_VIEW_ATTR, Skeleton, cn } from '../../../../vestrel';
import { CoverImage } from '../../../basics/CoverImage';
import SearchCover from '../../../basics/SearchCover';
import { firstWord } from '../../../basics/SearchCover/first-word';
import { EmojiPopover } from '../../Chat/EmojiPopover';
import { LazyBlocknoteCollab, type BlocknoteHandle } from '../../../basics/blocknote/LazyBlocknoteCollab';

export const DOC_ICONS = [...'📄📝📋📌📊📈📚📎🗂️🗒️✅🎯🚀💡🔥⭐✨🌱🌍🌊🎨🎬🎵🧩🧠🔬🔭🛠️⚙️🧰💻📱🖥️⌨️🔌🧪🔍🗝️🔒🧭☕🍀🌤️🌙⚡🏔️🏝️🧊🪴🕰️'.matchAll(/\p{Extended_Pictographic}\uFE0F?/gu)].map((m) => m[0]);

/** The first word of a title: what the cover search starts with. */

/** The open doc: cover, icon, title and the collaborative body. */
export default function Doc({ doc }: { doc: Wall }) {
  const { t } = useTranslation();
  const { ediDoc } = useDocUpdate();
  const title = useRef<HTMLHeadingElement>(null);
  const editor = useRef<BlocknoteHandle>(null);
  const [editing, setEditing] = useState(false);
  const [empty, setEmpty] = useState(!doc.title);
  const [menusOpen, setMenusOpen] = useState(false);
  const [iconPicker, setIconPicker] = useState(false);
  const space = doc.project?.id ?? undefined;

  // The stored title is written in only while the user is not typing in it.
  useEffect(() => {
    if (editing || !title.current) return;
    title.current.textContent = doc.title ?? '';
    setEmpty(!doc.title);
  }, [doc.title, editing]);

  // The text typed since the title was last saved; null when nothing is pending.
  const typed = useRef<string | null>(null);
  const stored = useRef(doc.title);
  stored.current = doc.title;
  /** Saves what was typed; `parting` when the page itself is going away, so the save must outlive it. */
  const saveText = (raw: string, parting = false) => {
    typed.current = null;
    const text = raw.trim();
    if (text === (stored.current ?? '').trim()) return text;
    if (parting) sendParting(EDI_WALL, { wall: doc.id, title: text });
    else void ediDoc({ variables: { wall: doc.id, title: text } });
    return text;
  };
  const saveTitle = () => {
    const el = title.current;
    if (!el) return;
    const text = saveText(el.textContent ?? '');
    el.textContent = text;
    setEmpty(!text);
  };
  // A title still being typed when the page moves to another doc, goes back or closes is saved against this doc.
  // The element is already detached when the page unmounts, so the text comes from what was typed.
  const saveRef = useRef(saveText);
  saveRef.current = saveText;
  useEffect(() => {
    const part = () => {
      if (typed.current !== null) saveRef.current(typed.current, true);
    };
    window.addEventListener('pagehide', part);
    return () => {
      window.removeEventListener('pagehide', part);
      if (typed.current !== null) saveRef.current(typed.current);
    };
  }, []);

  const setEmoji = (emoji: string | null) => void ediDoc({ variables: { wall: doc.id, emoji } });
  // A random icon first, then the picker on it; a save that fails takes the icon away, and the picker with it.
  const addIcon = () => {
    setEmoji(DOC_ICONS[Math.floor(Math.random() * DOC_ICONS.length)]);
    setIconPicker(true);
  };
  useEffect(() => {
    if (!doc.emoji) setIconPicker(false);
  }, [doc.emoji]);

  const setCover = (cover: string | null) => void ediDoc({ variables: { wall: doc.id, cover } });
  const coverPicker = (trigger: React.ReactNode) => (
    <SearchCover name={firstWord(doc.title)} title={t('docs.selectcover')} projectId={space} update={(v) => setCover(v)} remove={doc.cover ? () => setCover(null) : undefined}>
      {trigger}
    </SearchCover>
  );

  return (
    <div id="full-document" data-testid="doc-page" {...{ [ITEM_VIEW_ATTR]: doc.id }} className="h-full overflow-y-auto">
      {doc.cover && (
        <div className="group relative h-[180px] w-full overflow-hidden">
          <CoverImage cover={doc.cover} className="h-full w-full" />
          <div className="absolute bottom-3 right-4 opacity-0 group-hover:opacity-100 has-[[data-state=open]]:opacity-100">
            {coverPicker(
              <button type="button" className="rounded-md bg-primary/90 px-2 py-1 text-xs shadow-sm">
                {t('docs.changecover')}
              </button>,
            )}
          </div>
        </div>
      )}
      <div className="mx-auto w-full max-w-[760px] px-4">
        <div data-ai-bar-anchor className="group/header pt-8" style={{ paddingLeft: 'var(--doc-gutter, 54px)' }}>
          <div className={cn('flex h-7 gap-2 text-xs text-secondaryText opacity-0 group-hover/header:opacity-100', menusOpen && 'opacity-100')}>
            {!doc.emoji && (
              <button type="button" className="rounded px-1.5 hover:bg-secondary" onClick={addIcon}>
                {t('docs.addicon')}
              </button>
            )}
            {!doc.cover && (
              <span onClick={() => setMenusOpen(true)}>
                {coverPicker(
                  <button type="button" className="rounded px-1.5 hover:bg-secondary">
                    {t('docs.addcover')}
                  </button>,
                )}
              </span>
            )}
          </div>
          {doc.emoji && (
            <EmojiPopover open={iconPicker} onOpenChange={setIconPicker} handleEmoji={(e) => setEmoji(e.native)} remove={() => setEmoji(null)}>
              <button type="button" data-testid="doc-emoji" className="text-[40px] leading-none">
                {doc.emoji}
              </button>
            </EmojiPopover>
          )}
          <h1
            id="doc-title-area"
            ref={title}
            contentEditable
            suppressContentEditableWarning
            data-placeholder={t('placeholders.title')}
            data-empty={empty || undefined}
            className="relative mt-2 text-3xl font-bold outline-none data-[empty]:before:pointer-events-none data-[empty]:before:absolute data-[empty]:before:text-tertiaryText data-[empty]:before:content-[attr(data-placeholder)]"
            onFocus={() => setEditing(true)}
            onInput={() => {
              typed.current = title.current?.textContent ?? '';
              setEmpty(!typed.current.length);
            }}
            onKeyDown={(e) => {
              if (e.key === 'Enter') {
                e.preventDefault();
                editor.current?.focus();
              }
            }}
            onBlur={() => {
              setEditing(false);
              saveTitle();
            }}
          />
        </div>
        <div
          className="pb-24 pt-4"
          style={{ minHeight: 'calc(100vh - 12rem)' }}
          onClick={(e) => {
            if (e.target === e.currentTarget) editor.current?.focusLastBlock();
          }}
        >
          <Suspense fallback={<div className="flex flex-col gap-2" style={{ paddingLeft: 'var(--doc-gutter, 54px)' }}>{[0, 1, 2, 3, 4].map((i) => <Skeleton key={i} height={16} />)}</div>}>
            <LazyBlocknoteCollab ref={editor} id={doc.id} spaceId={space} category="docs" title={doc.title ?? ''} />
          </Suspense>
        </div>
      </div>
    </div>
  );
}
