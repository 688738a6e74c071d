import { useCallback, useRef, useState, type UIEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router';
import { useApolloClient } from '@apollo/client/react';
import type { Notification } from '../../../../js/types';
import { timeDiff } from '../../../../js/utils';
import { useNotifications } from '../../../../hooks/use-notification';
import { useEventUpdate } from '../../../../hooks/events/use-event-update';
import { useCurrentUser } from '../../../../hooks/users/use-current-user';
import { findEventInCache } from '../../../../utils/cache-update';
import { Badge, Button, cn, dispatchToast, Icon, Popover, qvBiBellMono, qvMuLogo, qvSpinner, Tooltip } from '../../../../vestrel';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { UserAvatar } from '../../../basics/UserAvatar';
import { translateDescription } from './notification-text';
import { answerVariables, canAnswer, openNotification } from './open-notification';

/** A count as shown on the bell and the pill: "+20" above 19. */
export const countText = (n: number) => (n > 19 ? '+20' : String(n));

const byNewest = (a: Notification, b: Notification) => Date.parse(String(b.createdAt ?? 0)) - Date.parse(String(a.createdAt ?? 0));

function Chip({ children, onClick, testId }: { children: React.ReactNode; onClick?: () => void; testId: string }) {
  return (
    <span
      data-testid={testId}
      role={onClick ? 'link' : undefined}
      className={cn('max-w-[140px] truncate rounded bg-secondary px-1.5 py-0.5 text-[11px] text-secondaryText', onClick && 'cursor-pointer hover:bg-secondary-hover')}
      onClick={
        onClick &&
        ((e) => {
          e.stopPropagation();
          onClick();
        })
      }
    >
      {children}
    </span>
  );
}

/** The bell in the top bar with the user's notifications in its popover. */
export function Notifications() {
  const { t } = useTranslation();
  const client = useApolloClient();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const { user } = useCurrentUser('cache-only');
  const { loading, error, notifications, fetchMore, readNotifications, markNotification } = useNotifications();
  const { ediEvent } = useEventUpdate();
  const [open, setOpen] = useState(false);
  const [paging, setPaging] = useState(false);
  const ended = useRef(false);

  const unread = notifications.filter((n) => n.read === false).length;
  const unmarked = notifications.filter((n) => !n.marked).length;
  const sorted = [...notifications].sort(byNewest);
  const title = t('general.notification_plural');

  const onOpenChange = (next: boolean) => {
    setOpen(next);
    if (next) void readNotifications();
  };

  const onScroll = async (e: UIEvent<HTMLDivElement>) => {
    const el = e.currentTarget;
    if (paging || ended.current || el.scrollHeight - el.scrollTop - el.clientHeight > 20) return;
    setPaging(true);
    try {
      if ((await fetchMore(notifications.length)) === 0) ended.current = true;
    } catch (err) {
      console.error('Loading more notifications failed:', err);
    } finally {
      setPaging(false);
    }
  };

  const onClick = (n: Notification) => {
    const store = useDashboardStore.getState();
    openNotification(n, {
      pathname,
      navigate,
      setChat: store.setChat,
      setGallery: (id) => store.setGallery(id),
      setModal: store.setModal,
      gone: (toastTitle, text) => dispatchToast({ variant: 'error', title: toastTitle, description: text }),
      t,
    });
    void markNotification(n.id);
  };

  const answer = useCallback(
    async (n: Notification, accept: boolean) => {
      if (!user?.id || !n.event?.id) return;
      const event = { ...n.event, ...(findEventInCache(client, n.event.id) ?? {}) };
      try {
        await ediEvent(answerVariables(event, user.id, accept));
      } catch (err) {
        // The data layer has shown why; no success is claimed.
        console.error('Answering the event failed:', err);
        return;
      }
      dispatchToast({
        variant: 'success',
        title: '',
        description: t(accept ? 'notifications.accepted_event' : 'notifications.rejected_event', { title: event.title ?? '' }),
      });
    },
    [client, ediEvent, t, user?.id],
  );

  let body: React.ReactNode;
  if (loading && !notifications.length) {
    body = (
      <div data-testid="notifications-loading" className="flex justify-center py-8">
        <Icon icon={qvSpinner} size="medium" animate="spin" />
      </div>
    );
  } else if (error && !notifications.length) {
    body = (
      <div data-testid="notifications-error" className="flex flex-col items-center gap-2 px-4 py-8 text-center text-sm">
        <Icon icon={qvMuLogo} size="large" />
        <span className="font-medium text-primaryText">{t('toasts.error_loading', { name: title })}</span>
        <span className="text-secondaryText">{error.message || t('notifications.unknown_error')}</span>
      </div>
    );
  } else if (!sorted.length) {
    body = (
      <div data-testid="notifications-empty" className="flex flex-col items-center gap-3 px-4 py-8 text-center">
        <img src="/images/collages/EmptyNotifications.svg" alt="" className="h-28" />
        <span className="text-sm text-secondaryText">{t('messages.empty-state-v3', { name: title })}</span>
      </div>
    );
  } else {
    body = (
      <div data-testid="notifications-list" className="max-h-[400px] overflow-y-auto" onScroll={(e) => void onScroll(e)}>
        {sorted.map((n) => {
          const author = n.author ?? null;
          const space = n.project?.name ? n.project : null;
          const spaceRoute = space && (n.task?.id ? `/${space.id}/tasks` : n.file?.id ? `/${space.id}/files` : `/${space.id}`);
          return (
            <div
              key={n.id}
              data-testid="notification-row"
              data-id={n.id}
              data-marked={n.marked ? 'true' : 'false'}
              role="button"
              tabIndex={0}
              className={cn('flex cursor-pointer gap-2.5 border-b border-primaryBorder px-3 py-2.5 last:border-b-0 hover:bg-primary-hover', n.type === 'EventCreated' && 'bg-accent/10')}
              onClick={() => onClick(n)}
              onKeyDown={(e) => e.key === 'Enter' && e.target === e.currentTarget && onClick(n)}
            >
              <UserAvatar user={author ?? { id: '' }} size="xsmall" className="rounded-full" />
              <div className="flex min-w-0 flex-1 flex-col gap-1">
                <div className="flex items-baseline gap-1.5 text-sm">
                  <span data-testid="notification-author" className="shrink-0 font-medium text-primaryText">
                    {[author?.firstname, author?.lastname?.split(' ')[0]].filter(Boolean).join(' ')}
                  </span>
                  <span data-testid="notification-text" className="min-w-0 text-secondaryText">
                    {translateDescription(n.description, t)}
                  </span>
                </div>
                <span className="text-xs text-tertiaryText">{n.createdAt ? timeDiff(n.createdAt, (key, fallback) => t(key, fallback ?? '')) : ''}</span>
                <div className="flex flex-wrap gap-1">
                  {space && spaceRoute && (
                    <Chip testId="notification-space" onClick={() => navigate(spaceRoute)}>
                      {space.name}
                    </Chip>
                  )}
                  {n.task?.name && <Chip testId="notification-task">{n.task.name}</Chip>}
                  {n.file?.name && <Chip testId="notification-file">{n.file.name}</Chip>}
                  {n.doc && <Chip testId="notification-doc">{n.doc.title || t('general.untitled')}</Chip>}
                  {n.event && <Chip testId="notification-event">{n.event.title || t('general.untitled')}</Chip>}
                </div>
                {canAnswer(n, user?.id) && (
                  <div className="flex gap-1.5" onClick={(e) => e.stopPropagation()}>
                    <Button size="xsmall" data-testid="notification-accept" onClick={() => void answer(n, true)}>
                      {t('events.accept')}
                    </Button>
                    <Button size="xsmall" variant="secondary" data-testid="notification-reject" onClick={() => void answer(n, false)}>
                      {t('events.reject')}
                    </Button>
                  </div>
                )}
              </div>
              {!n.marked && <span data-testid="notification-dot" className="mt-1.5 size-2 shrink-0 rounded-full bg-blue-500" />}
            </div>
          );
        })}
        {paging && (
          <div className="flex justify-center py-2">
            <Icon icon={qvSpinner} size="small" animate="spin" />
          </div>
        )}
      </div>
    );
  }

  return (
    <Popover open={open} onOpenChange={onOpenChange}>
      <Tooltip>
        <Tooltip.Trigger asChild>
          <Popover.Trigger>
            <button
              type="button"
              data-testid="topbar-notifications"
              aria-label={title}
              aria-pressed={open}
              className={cn('relative rounded-md p-1.5 hover:bg-primary-hover', open && 'bg-primary-hover')}
            >
              <Icon icon={qvBiBellMono} size="medium" data-accent={open || undefined} />
              {unread > 0 && (
                <span
                  data-testid="notifications-badge"
                  className="absolute -right-1 -top-0.5 min-w-4 rounded-full bg-red-500 px-1 text-center text-[10px] font-semibold leading-4 text-white"
                >
                  {countText(unread)}
                </span>
              )}
            </button>
          </Popover.Trigger>
        </Tooltip.Trigger>
        <Tooltip.Content>{title}</Tooltip.Content>
      </Tooltip>
      <Popover.Content data-testid="notifications-popover" align="end" sideOffset={8} className="w-[380px] overflow-hidden">
        <div className="flex items-center gap-2 border-b border-primaryBorder px-3 py-2.5">
          <span className="text-sm font-semibold text-primaryText">{title}</span>
          {unmarked > 0 && (
            <Badge data-testid="notifications-pill" variant="blue" size="xsmall">
              {countText(unmarked)}
            </Badge>
          )}
        </div>
        {body}
      </Popover.Content>
    </Popover>
  );
}
