import { useEffect, useState, type ReactNode } from 'react';
import type { ApolloClient } from '@apollo/client';
import { useApolloClient } from '@apollo/client/react';
import { GET_WALL } from '../../../../js/graphql/docs';
import { GET_EVENT } from '../../../../js/graphql/events';
import { GET_FILE } from '../../../../js/graphql/files';
import { GET_PROJECTS } from '../../../../js/graphql/spaces';
import { GET_TASK } from '../../../../js/graphql/tasks';
import { HoverCard } from 'radix-ui';
import { useNavigate } from 'react-router';
import { openMeetingRoom } from '../../../../hooks/events/event-links';
import { useInView } from '../../../../hooks/use-in-view';
import { openWindow } from '../../../../utils/helpers/open-window';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { classifyLink, type InternalLink, type LinkTarget } from '../utils/links';
import { DocHoverCard, screenshotOf, EventHoverCard, FileHoverCard, LinkHoverCard, SpaceHoverCard, TaskHoverCard } from './HoverCards';

const CLOSE_DELAY_MS = 200;

/** Opens an internal link in place: dialogs and the gallery for what has one, else its route. */
function useOpenInternal() {
  const navigate = useNavigate();
  return (path: string, link?: InternalLink) => {
    const store = useDashboardStore.getState();
    if (link?.kind === 'task') store.setModal('task', { id: link.id });
    else if (link?.kind === 'event') store.setModal('event', { id: link.id });
    else if (link?.kind === 'file' && !path.includes('/share/media/')) store.setGallery(link.id);
    else void navigate(path);
  };
}

function fetchItem(client: ApolloClient, { kind, id }: InternalLink) {
  const [query, variables] =
    kind === 'task' ? [GET_TASK, { id }]
    : kind === 'doc' ? [GET_WALL, { id }]
    : kind === 'file' ? [GET_FILE, { file: id }]
    : kind === 'event' ? [GET_EVENT, { id }]
    : kind === 'meeting' ? [GET_EVENT, { meet: id }]
    : [GET_PROJECTS, {}];
  return client.query({ query, variables, fetchPolicy: 'cache-first', context: { silentError: true } });
}

/** Once a link comes near the viewport, its item (or its page's picture) is fetched, so the card is ready on hover. */
function usePrefetch(target: LinkTarget, inView: boolean) {
  const client = useApolloClient();
  const key = target.kind === 'internal' ? `${target.link?.kind}:${target.link?.id}` : target.kind === 'external' ? target.url : '';
  useEffect(() => {
    if (!inView || !key) return;
    if (target.kind === 'internal' && target.link) void fetchItem(client, target.link).catch(() => undefined);
    const shot = target.kind === 'external' ? screenshotOf(target.url) : '';
    if (shot) new Image().src = shot;
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [inView, key, client]);
}

function Card({ target, open, onJoin }: { target: LinkTarget; open: () => void; onJoin: (room: string) => void }) {
  if (target.kind === 'external') return <LinkHoverCard url={target.url} host={target.host} onOpen={open} />;
  if (target.kind !== 'internal' || !target.link) return null;
  const { kind, id } = target.link;
  switch (kind) {
    case 'task':
      return <TaskHoverCard id={id} onOpen={open} />;
    case 'doc':
      return <DocHoverCard id={id} onOpen={open} />;
    case 'file':
      return <FileHoverCard id={id} onOpen={open} />;
    case 'event':
    case 'meeting':
      return <EventHoverCard id={id} meeting={kind === 'meeting'} onOpen={open} onJoin={onJoin} />;
    case 'space':
      return <SpaceHoverCard id={id} onOpen={open} />;
  }
}

/**
 * A link of an answer. Workspace links open in place, web pages in a new window without access to this one, mail
 * addresses as they are; anything else (scripts, data, unknown schemes) is only text.
 */
export function SmartLink({ href, children }: { href?: string; children?: ReactNode }) {
  const target = classifyLink(href);
  const openInternal = useOpenInternal();
  const [cardOpen, setCardOpen] = useState(false);
  const { ref, inView } = useInView<HTMLAnchorElement>('200px');
  usePrefetch(target, inView);

  if (target.kind === 'text') return <span data-testid="link-as-text">{children}</span>;
  if (target.kind === 'mail')
    return (
      <a href={target.url} data-link="mail">
        {children}
      </a>
    );

  const open = () => {
    setCardOpen(false);
    if (target.kind === 'internal') openInternal(target.path, target.link);
    else openWindow({ url: target.url });
  };
  const hasCard = target.kind === 'external' || !!target.link;
  const anchor = (
    <a
      ref={ref}
      href={target.kind === 'internal' ? target.path : target.url}
      data-link={target.kind}
      data-link-kind={target.kind === 'internal' ? target.link?.kind : undefined}
      {...(target.kind === 'external' ? { target: '_blank', rel: 'noopener noreferrer' } : { className: '!text-blue !no-underline hover:!underline' })}
      onClick={(e) => {
        if (e.button !== 0 || e.metaKey || e.ctrlKey || e.shiftKey) return;
        e.preventDefault();
        open();
      }}
    >
      {children}
    </a>
  );
  if (!hasCard) return anchor;
  return (
    <HoverCard.Root open={cardOpen} onOpenChange={setCardOpen} openDelay={0} closeDelay={CLOSE_DELAY_MS}>
      <HoverCard.Trigger asChild>{anchor}</HoverCard.Trigger>
      <HoverCard.Portal>
        <HoverCard.Content
          side="top"
          align="start"
          sideOffset={6}
          data-testid="link-card"
          className={`z-[70] flex flex-col gap-2 rounded-lg border border-primaryBorder bg-primary p-3 text-primaryText shadow-lg ${target.kind === 'external' ? 'w-[320px]' : 'w-[360px]'}`}
        >
          <Card
            target={target}
            open={open}
            onJoin={(room) => {
              setCardOpen(false);
              openMeetingRoom(room);
            }}
          />
        </HoverCard.Content>
      </HoverCard.Portal>
    </HoverCard.Root>
  );
}
