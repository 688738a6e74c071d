import { useMemo, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { Avatar, Icon, qvAllSpaces } from '../../../../vestrel';
import { useChatData } from '../../../../hooks/chats/use-chat-data';
import { useEventDataUnique } from '../../../../hooks/events/use-event-data-unique';
import { useSpaceData } from '../../../../hooks/spaces/use-space-data';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { useUsers } from '../../../../hooks/users/use-users';
import type { User } from '../../../../js/types';
import { SpaceAvatar } from '../../../basics/SpaceAvatar';
import { SpaceBadge } from '../../../basics/SpaceBadge';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { ChatIcon } from '../SideBar/ChatIcon';

const SECTIONS = new Set(['files', 'docs', 'tasks', 'meets']);
const MAX_FACES = 4;

/** Members shown as faces: each once, only those with an id and a picture or a first name. */
export function faces(users: readonly (User | null | undefined)[]): User[] {
  const seen = new Set<string>();
  return users.filter((u): u is User => !!u?.id && (!!u.profileImg || !!u.firstname) && !seen.has(u.id) && !!seen.add(u.id));
}

function Faces({ users }: { users: User[] }) {
  if (!users.length) return null;
  return (
    <span data-testid="title-faces" className="ml-2 flex items-center">
      {users.slice(0, MAX_FACES).map((u) => (
        <Avatar key={u.id} size="2xsmall" variant="secondary" className="-ml-1.5 rounded-full first:ml-0">
          {u.profileImg && <Avatar.Image src={u.profileImg} alt="" />}
          <Avatar.Fallback className="bg-grey text-[9px] text-white">{(u.firstname ?? '').charAt(0).toUpperCase()}</Avatar.Fallback>
        </Avatar>
      ))}
      {users.length > MAX_FACES && <span className="ml-1 text-[11px] text-tertiaryText">+{users.length - MAX_FACES}</span>}
    </span>
  );
}

function Row({ children, onClick, testId }: { children: ReactNode; onClick?: () => void; testId: string }) {
  const body = <span className="flex min-w-0 max-w-[500px] items-center gap-2 px-2 py-1 text-sm font-semibold">{children}</span>;
  if (!onClick)
    return (
      <div data-testid={testId} className="flex min-w-0 items-center">
        {body}
      </div>
    );
  return (
    <button type="button" data-testid={testId} className="flex min-w-0 items-center rounded-md text-left hover:bg-primary-hover" onClick={onClick}>
      {body}
    </button>
  );
}

/** The title at the left of the top bar: all spaces, the open conversation, or the route's space. */
export function Navigation() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const setModal = useDashboardStore((s) => s.setModal);
  const { project, category, chatid } = useParams();
  const { chat, allRawChats } = useChatData(chatid);
  const { space } = useSpaceData({ projectId: project });
  const { resolveUsers } = useUsers();
  const room = chat?.type === 'meetingroom' ? chat.id : undefined;
  const { event } = useEventDataUnique({ meetId: room });

  const chatFaces = useMemo(() => {
    if (!chat || chat.type === 'ai') return [];
    if (room) return faces([...(event?.usersAccepted ?? []), ...(event?.usersInvited ?? [])]);
    const record = allRawChats.find((r) => r?.id === chat.id) as { users?: (User | null)[] | null } | undefined;
    return faces(resolveUsers(record?.users ?? []));
  }, [chat, room, event, allRawChats, resolveUsers]);

  if (chatid && chat) {
    const open = () => {
      if (chat.type === 'task') setModal('task', { id: chat.id });
      else if (chat.type === 'space' || chat.type === 'project') navigate(`/${chat.id}`);
      else if (chat.type === 'meetingroom') navigate(`/meetingroom/${chat.id}`);
    };
    return (
      <div className="flex min-w-0 items-center">
        <Row testId="topbar-title-chat" onClick={chat.type === 'private' || chat.type === 'ai' ? undefined : open}>
          {chat.type === 'ai' || chat.type === 'meetingroom' ? (
            <ChatIcon chat={chat} />
          ) : (
            <SpaceAvatar space={{ name: chat.nameProject || chat.name, logo: chat.logo, color: chat.color }} />
          )}
          <span data-testid="topbar-title-name" className="truncate">
            {chat.name}
          </span>
        </Row>
        <Faces users={chatFaces} />
      </div>
    );
  }
  if (project && space) {
    const section = category && SECTIONS.has(category) ? `/${category}` : '';
    return (
      <div className="flex min-w-0 items-center">
        <Row testId="topbar-title-space" onClick={() => navigate(`/${project}${section}`)}>
          <SpaceBadge space={space} size="xsmall" showName={false} />
          <span data-testid="topbar-title-name" className="truncate">
            {space.name}
          </span>
        </Row>
        {!space.isPersonal && <Faces users={faces(space.users ?? [])} />}
      </div>
    );
  }
  return (
    <Row testId="topbar-title-all">
      <Icon icon={qvAllSpaces} size="large" />
      <span>{t('general.allspaces')}</span>
    </Row>
  );
}
