import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useQuery } from '@apollo/client/react';
import { GET_WALL } from '../../../../js/graphql/docs';
import { GET_EVENT } from '../../../../js/graphql/events';
import { GET_FILE } from '../../../../js/graphql/files';
import { GET_TASK } from '../../../../js/graphql/tasks';
import type { Event, File as FileRecord, Project, Task, User, Wall } from '../../../../js/types';
import { useSpaceData } from '../../../../hooks/spaces/use-space-data';
import { useUsers } from '../../../../hooks/users/use-users';
import { iconType } from '../../../../utils/helpers/icon-type';
import { settings } from '../../../../utils/settings';
import { Avatar, Icon, Skeleton, qvBiCalendarMono, qvMaximize, qvUserPlus } from '../../../../vestrel';
import { stateIcon } from '../../menus/StateIconMenu';
import { SpaceBadge } from '../../SpaceBadge';
import type { InternalLink } from '../utils/links';
import { displayDomain } from '../utils/links';
import { formatDeadline, formatEventTime } from '../utils/format';

const QUIET = { fetchPolicy: 'cache-first' as const, errorPolicy: 'ignore' as const, context: { silentError: true } };
const SHORT = (value?: string | null) => (value ? new Date(value).toLocaleDateString('en-US', { month: 'short', day: 'numeric' }) : '');

export function HoverCardHeader({ icon, title }: { icon: ReactNode; title: string }) {
  return (
    <div className="flex min-w-0 items-center gap-2 text-sm font-semibold text-primaryText">
      <span className="flex shrink-0 items-center">{icon}</span>
      <span data-testid="hover-card-title" className="truncate">
        {title}
      </span>
    </div>
  );
}

export function HoverCardFooter({ onOpen, children }: { onOpen: () => void; children?: ReactNode }) {
  const { t } = useTranslation();
  return (
    <div className="flex items-center justify-between gap-2 border-t border-primaryBorder pt-2 text-xs text-secondaryText">
      <span className="flex min-w-0 items-center gap-2">{children}</span>
      <button type="button" className="flex items-center gap-1 rounded-md px-2 py-1 hover:bg-primary-hover" onClick={onOpen}>
        <Icon icon={qvMaximize} size="xsmall" />
        {t('markdown.open')}
      </button>
    </div>
  );
}

export function HoverCardLoading() {
  return (
    <div data-testid="hover-card-loading" className="flex flex-col gap-2">
      <Skeleton width={200} height={14} />
      <Skeleton width={140} height={12} />
    </div>
  );
}

/** Faces of members, named from the team's member list (records may carry only ids). */
function Faces({ users: given, max, empty }: { users: User[]; max: number; empty?: ReactNode }) {
  const { t } = useTranslation();
  const { resolveUsers } = useUsers();
  const users = resolveUsers(given);
  if (!users.length) return <>{empty}</>;
  return (
    <span className="flex items-center">
      {users.slice(0, max).map((u) => (
        <Avatar key={u.id} size="2xsmall" variant="primary" className="-ml-1 rounded-full first:ml-0" title={[u.firstname, u.lastname].filter(Boolean).join(' ') || u.email || t('markdown.unknown')}>
          {u.profileImg && <Avatar.Image src={u.profileImg} alt="" />}
          <Avatar.Fallback className="text-[9px]">{(u.firstname ?? u.email ?? '?').charAt(0).toUpperCase()}</Avatar.Fallback>
        </Avatar>
      ))}
      {users.length > max && <span className="ml-1">+{users.length - max}</span>}
    </span>
  );
}

function useSpace(space?: Pick<Project, 'id'> | null) {
  const { spaces } = useSpaceData();
  return spaces?.find((s) => s.id === space?.id) ?? (space as Project | undefined);
}

export function TaskHoverCard({ id, onOpen }: { id: string; onOpen: () => void }) {
  const { t } = useTranslation();
  const { data } = useQuery<{ getTask: Task | null }>(GET_TASK, { variables: { id }, ...QUIET });
  const task = data?.getTask;
  const space = useSpace(task?.project);
  if (!task) return <HoverCardLoading />;
  const due = formatDeadline(task.deadline);
  return (
    <>
      <HoverCardHeader icon={stateIcon(task.stateProject?.icon ?? 6)} title={task.name ?? ''} />
      <div className="flex items-center gap-2 text-xs text-secondaryText">
        <span data-testid="task-card-tags"># {task.tags?.length ?? 0}</span>
        <Faces users={(task.users ?? []).filter(Boolean)} max={4} empty={<Icon icon={qvUserPlus} size="small" />} />
      </div>
      <HoverCardFooter onOpen={onOpen}>
        <span className={due === 'Overdue' ? 'text-red' : undefined}>{due ?? t('markdown.no_deadline')}</span>
        <SpaceBadge space={space} size="3xsmall" />
      </HoverCardFooter>
    </>
  );
}

export function DocHoverCard({ id, onOpen }: { id: string; onOpen: () => void }) {
  const { t } = useTranslation();
  const { data } = useQuery<{ getWall: Wall | null }>(GET_WALL, { variables: { id }, ...QUIET });
  const doc = data?.getWall;
  const space = useSpace(doc?.project);
  if (!doc) return <HoverCardLoading />;
  return (
    <>
      <HoverCardHeader icon={<span>{doc.emoji || '📄'}</span>} title={doc.title || t('markdown.untitled')} />
      <HoverCardFooter onOpen={onOpen}>
        <span>{SHORT(doc.updatedAt)}</span>
        <SpaceBadge space={space} size="3xsmall" />
      </HoverCardFooter>
    </>
  );
}

export function FileHoverCard({ id, onOpen }: { id: string; onOpen: () => void }) {
  const { data } = useQuery<{ getFile: FileRecord | null }>(GET_FILE, { variables: { file: id }, ...QUIET });
  const file = data?.getFile;
  const space = useSpace(file?.project);
  if (!file) return <HoverCardLoading />;
  return (
    <>
      <HoverCardHeader icon={<Icon icon={iconType(file.type)} size="medium" />} title={file.name ?? ''} />
      <HoverCardFooter onOpen={onOpen}>
        <span>{SHORT(file.createdAt)}</span>
        <SpaceBadge space={space} size="3xsmall" />
      </HoverCardFooter>
    </>
  );
}

export function EventHoverCard({ id, meeting, onOpen, onJoin }: { id: string; meeting: boolean; onOpen: () => void; onJoin: (room: string) => void }) {
  const { t } = useTranslation();
  const { data } = useQuery<{ getEvent: Event | null }>(GET_EVENT, { variables: meeting ? { meet: id } : { id }, ...QUIET });
  const event = data?.getEvent;
  const space = useSpace(event?.project);
  const [now] = useState(() => Date.now());
  if (!event) return <HoverCardLoading />;
  const room = event.meet?.id;
  const start = event.startDate ? new Date(event.startDate).getTime() : NaN;
  const end = event.endDate ? new Date(event.endDate).getTime() : NaN;
  const live = !!room && start <= now && now <= end;
  const seen = new Set<string>();
  const people = [...(event.usersAccepted ?? []), ...(event.usersInvited ?? [])].filter((u): u is User => !!u?.id && !seen.has(u.id) && !!seen.add(u.id));
  const where = room ? `${window.location.host}/meetingroom/${room}` : event.location;
  return (
    <>
      <HoverCardHeader icon={<Icon icon={qvBiCalendarMono} size="medium" />} title={event.title || (room ? t('markdown.meeting') : t('markdown.event'))} />
      {live && (
        <span className="flex items-center gap-1.5 text-xs text-green">
          <span className="size-2 animate-pulse rounded-full bg-green" />
          {t('markdown.live_now')}
        </span>
      )}
      {event.startDate && <span className="text-xs text-secondaryText">{formatEventTime(event.startDate, event.endDate ?? event.startDate)}</span>}
      {where && <span className="truncate text-xs text-secondaryText">{where}</span>}
      <span className="text-xs text-secondaryText">
        <Faces users={people} max={5} empty={t('markdown.no_one_invited')} />
      </span>
      <HoverCardFooter onOpen={onOpen}>
        {room && (
          <button type="button" className="rounded-md bg-blue px-2 py-0.5 text-white" onClick={() => onJoin(room)}>
            {live ? t('markdown.join_now') : t('markdown.join')}
          </button>
        )}
        <SpaceBadge space={space} size="3xsmall" />
      </HoverCardFooter>
    </>
  );
}

export function SpaceHoverCard({ id, onOpen }: { id: string; onOpen: () => void }) {
  const { t } = useTranslation();
  const { spaces } = useSpaceData();
  const space = spaces?.find((s) => s.id === id);
  if (!space) return <HoverCardLoading />;
  return (
    <>
      <div className="flex items-center gap-2 text-sm font-semibold">
        <SpaceBadge space={space} size="xsmall" showName={false} />
        <span data-testid="hover-card-title" className="truncate">
          {space.name}
        </span>
      </div>
      <span className="text-xs text-secondaryText">{t(space.users?.length === 1 ? 'markdown.member' : 'markdown.members', { count: space.users?.length ?? 0 })}</span>
      <HoverCardFooter onOpen={onOpen} />
    </>
  );
}

/** The address handed to a public service, which returns a picture of it. */
const serviceUrl = (base: string, page: string) => (base ? `${base}${encodeURIComponent(page)}` : '');
export const screenshotOf = (page: string) => serviceUrl(settings.screenshotServiceUrl(), page);

export function LinkHoverCard({ url, host, onOpen }: { url: string; host: string; onOpen: () => void }) {
  const { t } = useTranslation();
  const shot = screenshotOf(url);
  const favicon = serviceUrl(settings.faviconServiceUrl(), host);
  const [failed, setFailed] = useState(!shot);
  const open = (e: { key?: string; preventDefault: () => void }) => {
    if (e.key && e.key !== 'Enter' && e.key !== ' ') return;
    e.preventDefault();
    onOpen();
  };
  return (
    <div role="link" tabIndex={0} className="flex cursor-pointer flex-col gap-2" onClick={open} onKeyDown={open}>
      {failed ? (
        <div className="flex h-[180px] flex-col items-center justify-center gap-2 rounded-md bg-secondary text-xs text-secondaryText">
          {favicon && <img src={favicon} alt="" className="size-8" />}
          {t('markdown.preview_unavailable')}
        </div>
      ) : (
        <img src={shot} alt="" width={640} height={360} className="h-[180px] w-full rounded-md object-cover" onError={() => setFailed(true)} />
      )}
      <div className="flex min-w-0 items-center gap-2 text-xs">
        {favicon && <img src={favicon} alt="" className="size-4" />}
        <span className="font-semibold">{displayDomain(host)}</span>
      </div>
      <span className="truncate text-xs text-secondaryText">{url}</span>
    </div>
  );
}

export type CardLink = InternalLink;
