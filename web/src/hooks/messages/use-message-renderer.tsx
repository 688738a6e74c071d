import { Fragment, useCallback, type MouseEvent, type ReactNode } from 'react';
import type { Entity, User } from '../../js/types';
import MentionBadge, { MentionBadgeView } from '../../components/basics/blocknote/MentionBadge';
import { useDashboardStore } from '../../components/stores/dashboard-state';
import { isDesktopShell } from '../../utils/desktop/bridge';
import { openWindow } from '../../utils/helpers/open-window';
import { useUsers } from '../users/use-users';
import { bodySegments, hasLinkCandidate, listNumbers, parseBlocks, safeHref, type BodyBlock, type InlineItem } from './message-body';

/** A link that opens in a new tab with no handle on this page; in the desktop program through the system's browser. */
export function SafeLink({ href, children }: { href: string; children: ReactNode }) {
  const onClick = (e: MouseEvent) => {
    if (!isDesktopShell()) return;
    e.preventDefault();
    openWindow({ url: href });
  };
  return (
    <a href={href} target="_blank" rel="noopener noreferrer" onClick={onClick} className="text-[#3367D1] underline break-all">
      {children}
    </a>
  );
}

// A Figma link opens the Figma viewer dialog with its address as text.
const openFigma = (url: string) => useDashboardStore.getState().setModal('figma', url);

/** The link rendering of a plain-text body: links, Figma addresses and highlighted mention spans. */
export function LinkedText({ text, entities, onOpenFigma }: { text: string; entities?: readonly (Entity | null | undefined)[] | null; onOpenFigma?: (url: string) => void }) {
  return (
    <>
      {bodySegments(text, entities).map((s, i) => {
        switch (s.kind) {
          case 'link':
            return <SafeLink key={i} href={s.href}>{s.text}</SafeLink>;
          case 'figma':
            return (
              <span
                key={i}
                role="link"
                tabIndex={0}
                className="figma cursor-pointer text-[#3367D1] underline break-all"
                onClick={() => (onOpenFigma ?? openFigma)(s.text)}
              >
                {s.text}
              </span>
            );
          case 'mention':
            return <strong key={i} className="text-[#3367D1]">{s.text}</strong>;
          default:
            return <Fragment key={i}>{s.text}</Fragment>;
        }
      })}
    </>
  );
}

const MENTION_TYPES = new Set(['task', 'space', 'doc', 'file']);

/** A plain-text body without links: the text with its mention spans as badges, each found by its id. */
function MentionedText({ text, entities, users }: { text: string; entities: readonly (Entity | null | undefined)[] | null | undefined; users: readonly User[] }) {
  const list = [...(entities ?? [])].filter((e): e is Entity => !!e).sort((a, b) => (a.start ?? 0) - (b.start ?? 0));
  if (!list.length) return <>{text}</>;
  const out: ReactNode[] = [];
  let at = 0;
  list.forEach((e, i) => {
    const start = Math.max(at, Math.min(text.length, e.start ?? 0));
    out.push(text.slice(at, start));
    const label = e.label ?? '';
    if (e.type === 'user') {
      out.push(<MentionBadgeView key={i} type="user" label={label} user={users.find((u) => u.id === e.idMention)} />);
    } else if (e.type && MENTION_TYPES.has(e.type)) {
      out.push(<MentionBadge key={i} type={e.type} label={label} entityId={e.idMention ?? undefined} />);
    }
    at = Math.max(start, Math.min(text.length, e.end ?? start));
  });
  out.push(text.slice(at));
  return <>{out.map((n, i) => (typeof n === 'string' ? <Fragment key={`t${i}`}>{n}</Fragment> : n))}</>;
}

const BRAIN_WORD = /(?<![\p{L}\p{N}_])(@brain)(?![\p{L}\p{N}_])/iu;

function StyledText({ item }: { item: InlineItem }) {
  const text = item.text ?? '';
  const st = item.styles ?? {};
  if (st.code) return <code className="rounded-sm bg-secondary px-1 font-mono text-[13px]">{text}</code>;
  const parts = text.split(BRAIN_WORD).map((p, i) =>
    i % 2 === 1 ? (
      <MentionBadgeView key={i} type="ai" label="Brain" />
    ) : (
      <Fragment key={i}>{p}</Fragment>
    ),
  );
  const color = typeof st.textColor === 'string' && st.textColor !== 'default' ? st.textColor : undefined;
  const background = typeof st.backgroundColor === 'string' && st.backgroundColor !== 'default' ? st.backgroundColor : undefined;
  const decoration = [st.underline && 'underline', st.strike || st.strikethrough ? 'line-through' : ''].filter(Boolean).join(' ');
  return (
    <span
      data-color={color}
      style={{
        fontWeight: st.bold ? 700 : undefined,
        fontStyle: st.italic ? 'italic' : undefined,
        textDecoration: decoration || undefined,
        color: color ? `var(--bn-colors-highlights-${color}-text, ${color})` : undefined,
        backgroundColor: background ? `var(--bn-colors-highlights-${background}-background, ${background})` : undefined,
      }}
    >
      {parts}
    </span>
  );
}

function Inline({ content }: { content: BodyBlock['content'] | InlineItem['content'] }) {
  if (typeof content === 'string') return <>{content}</>;
  if (!Array.isArray(content)) return null;
  return (
    <>
      {content.map((item, i) => {
        if (!item || typeof item !== 'object') return null;
        if (item.type === 'text') return <StyledText key={i} item={item} />;
        if (item.type === 'link') {
          const inner = Array.isArray(item.content) && item.content.length ? <Inline content={item.content} /> : item.href;
          const href = item.href ? safeHref(item.href) : null;
          return href ? <SafeLink key={i} href={href}>{inner}</SafeLink> : <Fragment key={i}>{inner}</Fragment>;
        }
        if (item.type === 'mention') {
          const p = item.props ?? {};
          return <MentionBadge key={i} type={String(p.type ?? 'user')} label={String(p.label || 'Unknown')} entityId={p.id ? String(p.id) : undefined} />;
        }
        return null;
      })}
    </>
  );
}

const hasContent = (c: BodyBlock['content']) => (typeof c === 'string' ? c.length > 0 : Array.isArray(c) && c.length > 0);

function TableBlock({ block }: { block: BodyBlock }) {
  const rows = block.content && typeof block.content === 'object' && !Array.isArray(block.content) ? (block.content.rows ?? []) : [];
  return (
    <table className="border-collapse border border-primary">
      <tbody>
        {rows.map((row, r) => (
          <tr key={r}>
            {(row.cells ?? []).map((cell, c) => {
              const content = Array.isArray(cell) ? (cell as InlineItem[]) : ((cell as { content?: InlineItem[] } | null)?.content ?? []);
              return (
                <td key={c} className="border border-primary px-2 py-1 align-top">
                  <Inline content={content} />
                </td>
              );
            })}
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function Block({ block, number }: { block: BodyBlock; number?: number }) {
  const props = block.props ?? {};
  let own: ReactNode;
  switch (block.type) {
    case 'paragraph':
      own = <p className="min-h-[33px]">{hasContent(block.content) ? <Inline content={block.content} /> : '\u00a0'}</p>;
      break;
    case 'heading': {
      const level = Number(props.level ?? 1);
      const cls = level === 1 ? 'text-xl font-bold' : level === 2 ? 'text-lg font-semibold' : 'text-base font-semibold';
      own = <div role="heading" aria-level={level} className={cls}><Inline content={block.content} /></div>;
      break;
    }
    case 'bulletListItem':
      own = <div className="flex"><span className="w-6 shrink-0">•</span><div className="min-w-0"><Inline content={block.content} /></div></div>;
      break;
    case 'numberedListItem':
      own = <div className="flex"><span className="w-6 shrink-0">{`${number ?? 1}.`}</span><div className="min-w-0"><Inline content={block.content} /></div></div>;
      break;
    case 'checkListItem':
      own = (
        <div className="flex items-start gap-2">
          <input type="checkbox" readOnly disabled checked={!!props.checked} className="mt-1" />
          <div className="min-w-0"><Inline content={block.content} /></div>
        </div>
      );
      break;
    case 'codeBlock':
      own = <pre className="rounded-sm bg-secondary p-2 font-mono text-[13px]"><Inline content={block.content} /></pre>;
      break;
    case 'image': {
      const url = typeof props.url === 'string' ? safeHref(props.url) : null;
      const caption = typeof props.caption === 'string' ? props.caption : '';
      own = url ? (
        <figure>
          <img src={url} alt={caption} loading="lazy" className="h-[220px] w-auto object-contain" />
          {caption && <figcaption className="text-sm text-secondaryText">{caption}</figcaption>}
        </figure>
      ) : null;
      break;
    }
    case 'table':
      own = <TableBlock block={block} />;
      break;
    default:
      own = Array.isArray(block.content) || typeof block.content === 'string' ? <Inline content={block.content} /> : null;
  }
  return (
    <div data-block={block.type}>
      {own}
      {!!block.children?.length && (
        <div className="pl-6">
          <Blocks blocks={block.children} />
        </div>
      )}
    </div>
  );
}

function Blocks({ blocks }: { blocks: readonly BodyBlock[] }) {
  const numbers = listNumbers(blocks);
  return <>{blocks.map((b, i) => (b && typeof b === 'object' ? <Block key={b.id ?? i} block={b} number={numbers[i]} /> : null))}</>;
}

/** A block body drawn read-only. */
export function StaticBlocks({ blocks }: { blocks: readonly BodyBlock[] }) {
  return (
    <div className="whitespace-pre-wrap text-[15px] leading-[22px]" data-testid="message-blocks">
      <Blocks blocks={blocks} />
    </div>
  );
}

/** The body of a text message: a block list, else the link rendering when it has links, else text with mention badges. */
export function renderMessageBody(
  text: string | null | undefined,
  entities: readonly (Entity | null | undefined)[] | null | undefined,
  hasLinks: boolean,
  users: readonly User[],
  onOpenFigma?: (url: string) => void,
): ReactNode {
  const body = text ?? '';
  const blocks = parseBlocks(body);
  if (blocks) return <StaticBlocks blocks={blocks} />;
  return (
    <div className="whitespace-pre-wrap break-words text-[15px] leading-[22px]" data-testid="message-text">
      {hasLinks ? <LinkedText text={body} entities={entities} onOpenFigma={onOpenFigma} /> : <MentionedText text={body} entities={entities} users={users} />}
    </div>
  );
}

/** The body renderer bound to the member directory. */
export function useMessageRenderer(onOpenFigma?: (url: string) => void) {
  const { users } = useUsers({ fetchPolicy: 'cache-only' });
  const renderMessage = useCallback(
    (text: string | null | undefined, entities?: readonly (Entity | null | undefined)[] | null) =>
      renderMessageBody(text, entities, !!text && hasLinkCandidate(text), users, onOpenFigma),
    [users, onOpenFigma],
  );
  return { users, renderMessage };
}
