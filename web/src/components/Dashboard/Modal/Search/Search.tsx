import { useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router';
import { useApolloClient, useQuery } from '@apollo/client/react';
import { Avatar, Dialog, DropdownMenu, Icon, Popover, cn, qvClose, qvSearch } from '../../../../vestrel';
import { GET_SEARCH } from '../../../../js/graphql/search';
import type { SearchType } from '../../../../js/types';
import { useSpaceData } from '../../../../hooks/spaces/use-space-data';
import { findDocInCacheOrNot } from '../../../../utils/cache-update';
import { replaceBold } from '../../../../utils/helpers/replace-bold-search';
import { EventNames } from '../../../../utils/tracking/event-names';
import { track } from '../../../../utils/tracking/tracker';
import { Calendar } from '../../../basics/Calendar';
import { ListProjects } from '../../../basics/menus/TaskMenu/ListProjects';
import type { MenuItemComponent } from '../../../basics/menus/menu-item';
import { SpaceAvatar, initialOf } from '../../../basics/SpaceAvatar';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { FILTER_OPTIONS, SEARCH_DEBOUNCE_MS, dayEnd, dayStart, filterOf, kindBadge, messageSource, resultIcon, type SearchKind } from './search-rules';

/** The typed text at once, and the query it becomes once typing rests for a moment. */
export function useDebouncedText(delay = SEARCH_DEBOUNCE_MS) {
  const [text, setText] = useState('');
  const [query, setQuery] = useState('');
  const timer = useRef<number | null>(null);
  const cancel = useCallback(() => {
    if (timer.current !== null) window.clearTimeout(timer.current);
    timer.current = null;
  }, []);
  useEffect(() => cancel, [cancel]);
  const type = useCallback(
    (value: string) => {
      setText(value);
      cancel();
      timer.current = window.setTimeout(() => {
        timer.current = null;
        setQuery(value);
      }, delay);
    },
    [cancel, delay],
  );
  const clear = useCallback(() => {
    cancel();
    setText('');
    setQuery('');
  }, [cancel]);
  return { text, query, type, clear };
}

const shortDate = (d: Date) => d.toLocaleDateString('en-GB', { day: 'numeric', month: 'short' });
const hasVisible = (s?: string | null) => !!s && /\S/.test(s);

function DateFilter({ label, date, onChange }: { label: string; date?: Date; onChange: (d?: Date) => void }) {
  const [open, setOpen] = useState(false);
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <Popover.Trigger>
        <button
          type="button"
          data-testid={`search-date-${label}`}
          className={cn('rounded-md px-2 py-1 text-xs hover:bg-secondary-hover', date ? 'font-medium text-blue' : 'text-secondaryText')}
        >
          {date ? shortDate(date) : label}
        </button>
      </Popover.Trigger>
      <Popover.Content align="start" sideOffset={6} className="z-[60]">
        <Calendar
          date={date ?? null}
          enableClearButton
          setDate={(d) => {
            onChange(d);
            setOpen(false);
          }}
        />
      </Popover.Content>
    </Popover>
  );
}

function ResultRow({ result, text, active, onOpen, onHover }: { result: SearchType; text: string; active: boolean; onOpen: () => void; onHover: () => void }) {
  const { t } = useTranslation();
  const look = resultIcon(result.type, result.description);
  const badge = kindBadge(result.type);
  const [sourceKey, sourceDefault] = messageSource(result.messageType);
  const created = result.createdAt ? new Date(result.createdAt) : null;
  return (
    <button
      type="button"
      role="option"
      aria-selected={active}
      data-testid="search-result"
      data-type={result.type}
      className={cn('group flex w-full items-center gap-3 rounded-lg px-3 py-2 text-left hover:bg-secondary-hover', active && 'bg-secondary-hover')}
      onClick={onOpen}
      onMouseMove={onHover}
    >
      <span className="flex size-8 shrink-0 items-center justify-center rounded-lg bg-secondary">
        {look.icon ? (
          <Icon icon={look.icon} size="large" color={look.color} />
        ) : (
          <Avatar size="xsmall" variant="primary">
            {result.logo && <Avatar.Image src={result.logo} alt="" />}
            <Avatar.Fallback className="bg-grey text-[11px] text-white">{initialOf(result.title)}</Avatar.Fallback>
          </Avatar>
        )}
      </span>
      <span className="flex min-w-0 flex-1 flex-col">
        {/* The excerpts are escaped text with the search words in <b>: the only markup they carry. */}
        <span
          data-testid="search-result-title"
          className="truncate text-sm text-primaryText [&_b]:font-semibold [&_b]:text-blue"
          dangerouslySetInnerHTML={{ __html: replaceBold(result.title, text) }}
        />
        {result.type === 'Message' ? (
          <span data-testid="search-result-source" className="truncate text-xs text-secondaryText">
            {sourceKey ? t(sourceKey, sourceDefault) : sourceDefault}
          </span>
        ) : (
          hasVisible(result.description) && (
            <span
              data-testid="search-result-description"
              className="truncate text-xs text-tertiaryText [&_b]:font-medium [&_b]:text-secondaryText"
              dangerouslySetInnerHTML={{ __html: replaceBold(result.description, text) }}
            />
          )
        )}
      </span>
      <span className={cn('hidden shrink-0 items-center gap-2 group-hover:flex', active && 'flex')}>
        <span data-testid="search-result-kind" className={cn('text-[10px] font-semibold uppercase', badge.className)}>
          {badge.key ? t(badge.key) : result.type}
        </span>
        {created && !Number.isNaN(created.getTime()) && (
          <span className="text-[11px] text-tertiaryText">{created.toLocaleDateString('en-US', { month: 'short', day: 'numeric' })}</span>
        )}
      </span>
    </button>
  );
}

function Placeholders() {
  return (
    <div data-testid="search-loading" aria-busy className="flex flex-col gap-1 px-3 py-2">
      {[0, 1, 2, 3, 4].map((i) => (
        <div key={i} className="flex animate-pulse items-center gap-3 py-2" style={{ animationDelay: `${80 * i}ms` }}>
          <div className="size-8 rounded-lg bg-secondary" />
          <div className="flex flex-1 flex-col gap-1.5">
            <div className="h-3 rounded bg-secondary" style={{ width: `${65 - 8 * i}%` }} />
            <div className="h-2.5 rounded bg-secondary" style={{ width: `${40 - 5 * i}%` }} />
          </div>
        </div>
      ))}
    </div>
  );
}

/** The global search: text and filters in, the server's results out, each opened where it lives. */
export default function Search() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const client = useApolloClient();
  const setModal = useDashboardStore((s) => s.setModal);
  const setGallery = useDashboardStore((s) => s.setGallery);
  const { spaces } = useSpaceData();
  const { text, query, type, clear } = useDebouncedText();
  const [kind, setKind] = useState<SearchKind>('All');
  const [startDate, setStartDate] = useState<Date>();
  const [endDate, setEndDate] = useState<Date>();
  const [spaceId, setSpaceId] = useState<string>();
  const [active, setActive] = useState(0);
  const input = useRef<HTMLInputElement>(null);
  const list = useRef<HTMLDivElement>(null);

  const { data, loading } = useQuery(GET_SEARCH, {
    variables: {
      text: query,
      filter: filterOf(kind),
      startdate: startDate ? dayStart(startDate) : null,
      enddate: endDate ? dayEnd(endDate) : null,
      space: spaceId ?? null,
    },
    skip: !query,
    fetchPolicy: 'network-only',
  });
  const results = useMemo(() => (query ? data?.getSearch?.filter(Boolean) : undefined), [query, data]);

  useEffect(() => {
    if (results?.length) track(EventNames.SEARCH_RESULTS, { query, results: results.length });
    setActive(0);
    // Once per arrived list.
  }, [results]);

  useEffect(() => {
    const again = window.setTimeout(() => input.current?.focus(), 50);
    return () => window.clearTimeout(again);
  }, []);

  const close = () => setModal();
  const open = async (r: SearchType) => {
    switch (r.type) {
      case 'Message':
      case 'Users':
        navigate(`/chats/${r.messageId}`);
        break;
      case 'Workspace': {
        const doc = await findDocInCacheOrNot(client, r.id, false);
        const folder = (doc?.folder as { id?: string } | null | undefined)?.id;
        navigate(`/${r.project || 'overview'}/docs${folder ? `/${folder}` : ''}/d/${r.id}`);
        break;
      }
      case 'Task':
        navigate(`${pathname}?t=${r.id}`);
        break;
      case 'File':
        setGallery(r.id);
        break;
      default:
        if (r.link) navigate(r.link);
    }
    close();
  };

  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    if (!results?.length) return;
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault();
      const next = (active + (e.key === 'ArrowDown' ? 1 : -1) + results.length) % results.length;
      setActive(next);
      list.current?.querySelectorAll('[data-testid="search-result"]')[next]?.scrollIntoView({ block: 'nearest' });
    } else if (e.key === 'Enter' && !e.nativeEvent.isComposing) {
      e.preventDefault();
      void open(results[Math.min(active, results.length - 1)]);
    }
  };

  const space = spaces?.find((s) => s.id === spaceId);
  const filtered = !!startDate || !!endDate || !!spaceId;
  // Until the typed text has become the query, the answer for it is still to come.
  const running = loading || text !== query;

  let body;
  if (results?.length) {
    body = (
      <div ref={list} role="listbox" aria-label={t('taskmanagement.search')} className="flex flex-col px-2 pb-2">
        <div data-testid="search-count" className="px-3 py-2 text-xs text-tertiaryText">
          {results.length === 1 ? t('search.results-count', { count: 1 }) : t('search.results-count_plural', { count: results.length })}
        </div>
        {results.map((r, i) => (
          <ResultRow key={`${r.type}:${r.id}`} result={r} text={text} active={i === active} onOpen={() => void open(r)} onHover={() => setActive(i)} />
        ))}
      </div>
    );
  } else if (!text) {
    body = (
      <div data-testid="search-start" className="flex h-full flex-col items-center justify-center gap-2 px-8 text-center">
        <Icon icon={qvSearch} size="3xlarge" color="tertiaryText" />
        <p className="text-sm font-semibold text-primaryText">{t('search.initialmessage')}</p>
        <p className="text-xs text-secondaryText">{t('search.description')}</p>
      </div>
    );
  } else if (running) {
    body = <Placeholders />;
  } else {
    body = (
      <div data-testid="search-empty" className="flex h-full flex-col items-center justify-center gap-2 px-8 text-center">
        <p className="text-sm font-semibold text-primaryText">{t('search.empty')}</p>
        <p className="text-xs text-secondaryText">{t('search.no-results', { query: text })}</p>
      </div>
    );
  }

  return (
    <Dialog open onOpenChange={(o) => !o && close()}>
      <Dialog.Content
        id="search-modal"
        enableClose={false}
        aria-describedby={undefined}
        className="h-[min(600px,80vh)] w-[calc(100vw-32px)] max-w-[640px] gap-0 overflow-hidden p-0"
        onOpenAutoFocus={(e) => {
          e.preventDefault();
          input.current?.focus();
        }}
      >
        <Dialog.Title className="sr-only">{t('taskmanagement.search')}</Dialog.Title>
        <div className="flex h-14 w-full shrink-0 items-center gap-3 border-b border-primaryBorder px-4">
          <Icon icon={qvSearch} size="large" color="secondaryText" />
          <input
            ref={input}
            data-testid="search-input"
            value={text}
            placeholder={t('search.placeholder')}
            className="min-w-0 flex-1 bg-transparent text-[15px] outline-none placeholder:text-tertiaryText"
            onChange={(e) => type(e.target.value)}
            onKeyDown={onKeyDown}
          />
          {text ? (
            <button type="button" data-testid="search-clear-text" aria-label={t('search.clear')} className="rounded p-1 hover:bg-secondary-hover" onClick={clear}>
              <Icon icon={qvClose} size="small" />
            </button>
          ) : (
            <kbd className="rounded border border-primaryBorder px-1.5 text-[10px] text-tertiaryText">esc</kbd>
          )}
        </div>
        <div data-testid="search-filters" className="flex w-full shrink-0 flex-wrap items-center gap-1 border-b border-primaryBorder px-3 py-2">
          {FILTER_OPTIONS.map((o) => (
            <button
              key={o.value}
              type="button"
              data-testid={`search-kind-${o.value}`}
              aria-pressed={kind === o.value}
              className={cn(
                'flex items-center gap-1 rounded-md px-2 py-1 text-xs',
                kind === o.value ? 'bg-blue/10 font-semibold text-blue' : 'text-secondaryText hover:bg-secondary-hover',
              )}
              onClick={() => setKind(o.value)}
            >
              {o.icon && <Icon icon={o.icon} size="xsmall" />}
              {t(o.label)}
            </button>
          ))}
          <span className="mx-1 h-4 w-px bg-primaryBorder" />
          <DateFilter label={t('search.date-from')} date={startDate} onChange={setStartDate} />
          <span className="text-xs text-tertiaryText">–</span>
          <DateFilter label={t('search.date-to')} date={endDate} onChange={setEndDate} />
          <DropdownMenu>
            <DropdownMenu.Trigger>
              <button type="button" data-testid="search-space" className={cn('flex items-center gap-1 rounded-md px-2 py-1 text-xs hover:bg-secondary-hover', space ? 'text-primaryText' : 'text-secondaryText')}>
                {space ? (
                  <>
                    <SpaceAvatar space={space} size="3xsmall" />
                    <span className="max-w-[72px] truncate">{space.name}</span>
                  </>
                ) : (
                  t('search.project')
                )}
              </button>
            </DropdownMenu.Trigger>
            <DropdownMenu.Content position="bottom" className="z-[60]">
              <ListProjects Item={DropdownMenu.Item as MenuItemComponent} enableClearButton onClick={(s) => setSpaceId(s?.id)} />
            </DropdownMenu.Content>
          </DropdownMenu>
          {filtered && (
            <button
              type="button"
              data-testid="search-clear-filters"
              className="ml-auto rounded-md px-2 py-1 text-xs text-secondaryText hover:bg-secondary-hover"
              onClick={() => {
                setStartDate(undefined);
                setEndDate(undefined);
                setSpaceId(undefined);
                setKind('All');
              }}
            >
              {t('search.clear')}
            </button>
          )}
        </div>
        <div data-testid="search-results" className="min-h-0 w-full flex-1 overflow-y-auto">
          {body}
        </div>
      </Dialog.Content>
    </Dialog>
  );
}
