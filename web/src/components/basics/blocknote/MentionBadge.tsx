import type { ReactNode } from 'react';
import { HoverCard } from 'radix-ui';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router';
import { useApolloClient, useQuery } from '@apollo/client/react';
import { GET_FILE } from '../../../js/graphql/files';
import { GET_WALL } from '../../../js/graphql/docs';
import { GET_PRIVATS } from '../../../js/graphql/lists';
import type { File as FileRecord, Privat, Project, Task, User, Wall } from '../../../js/types';
import { useAiConversationsCreate } from '../../../hooks/ai/use-ai-conversations-create';
import { useTaskData } from '../../../hooks/tasks/use-task-data';
import { BRAIN_USER } from '../../../hooks/users/brain-user';
import { useSpaceData } from '../../../hooks/spaces/use-space-data';
import { useCurrentUser } from '../../../hooks/users/use-current-user';
import { useUsers } from '../../../hooks/users/use-users';
import { useDashboardStore } from '../../stores/dashboard-state';
import { Avatar, Button, Icon, qvBiDoc, qvBiFile, qvBiRocket, qvBiTask, qvMuLogoBrain, showToast } from '../../../vestrel';
import { fullName, type MentionType } from './MentionSuggestion';

export interface MentionEntities {
  user?: User;
  task?: Task;
  space?: Project;
  doc?: Wall;
  file?: FileRecord;
}

export interface MentionBadgeProps extends MentionEntities {
  type: MentionType | string;
  label: string;
  /** Given alone (without the entity), the badge looks the entity up itself. */
  entityId?: string;
}

const CLOSE_DELAY_MS = 200;

/** The member by id, else the member whose full name is the label. */
export function findMember(users: readonly User[], id: string | undefined, label: string): User | undefined {
  return users.find((u) => u.id === id) ?? users.find((u) => u.firstname && fullName(u) === label);
}

function UserAvatar({ user, fallback, size = 'xsmall' }: { user?: Pick<User, 'profileImg' | 'firstname'>; fallback: string; size?: 'xsmall' | 'small' }) {
  return (
    <Avatar size={size} variant="primary">
      {user?.profileImg ? <Avatar.Image src={user.profileImg} alt="" /> : null}
      <Avatar.Fallback>{user?.firstname?.[0] ?? fallback}</Avatar.Fallback>
    </Avatar>
  );
}

function Card({ trigger, children }: { trigger: ReactNode; children: ReactNode }) {
  return (
    <HoverCard.Root openDelay={0} closeDelay={CLOSE_DELAY_MS}>
      <HoverCard.Trigger asChild>{trigger}</HoverCard.Trigger>
      <HoverCard.Portal>
        <HoverCard.Content
          side="top"
          align="start"
          sideOffset={6}
          data-testid="mention-card"
          className="z-50 flex w-[260px] flex-col gap-2 rounded-md border border-primary bg-primary p-3 text-sm text-primaryText shadow-md"
        >
          {children}
        </HoverCard.Content>
      </HoverCard.Portal>
    </HoverCard.Root>
  );
}

function Row({ name, children }: { name: string; children: ReactNode }) {
  return (
    <div className="flex items-center gap-2 text-secondaryText">
      <span>{name}</span>
      <span className="flex min-w-0 items-center gap-1 truncate text-primaryText">{children}</span>
    </div>
  );
}

const PILL_TINT: Record<string, string> = {
  task: 'bg-[#3367D11f] text-[#3367D1]',
  doc: 'bg-[#3367D11f] text-[#3367D1]',
  file: 'bg-[#3367D11f] text-[#3367D1]',
  space: 'bg-[#05d6771f] text-[#05a35c]',
};
const PILL_ICON = { task: qvBiTask, doc: qvBiDoc, file: qvBiFile, space: qvBiRocket } as const;

function Pill({ type, label }: { type: keyof typeof PILL_ICON; label: string }) {
  return (
    <span
      data-mention={type}
      title={label}
      className={`inline-flex max-w-[300px] items-center gap-1 rounded-sm px-1 align-baseline font-medium ${PILL_TINT[type]}`}
    >
      <Icon icon={PILL_ICON[type]} size="small" />
      <span className="truncate">{label}</span>
    </span>
  );
}

/** Opens the private conversation with `other`: the chats page when on it, else the right drawer. */
function useOpenPrivateChat() {
  const client = useApolloClient();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const { user: me } = useCurrentUser('cache-only');
  const { t } = useTranslation();
  return (other: User) => {
    if (other.id === me?.id) {
      showToast({ variant: 'error', title: t('mentions.self_chat'), description: t('mentions.self_chat') });
      return;
    }
    const privats = client.readQuery<{ getPrivats?: Privat[] | null }>({ query: GET_PRIVATS })?.getPrivats ?? [];
    const chat = privats.find((p) => {
      const ids = (p?.users ?? []).map((u) => u?.id);
      return ids.length === 2 && ids.includes(other.id) && !!me && ids.includes(me.id);
    });
    if (!chat) return;
    const store = useDashboardStore.getState();
    store.setModal();
    if (pathname.startsWith('/chats')) navigate(`/chats/${chat.id}`);
    else store.setChat(chat.id);
  };
}

/** A mention as a badge, with a card on hover that opens what it points at once the entity is known. */
export function MentionBadgeView({ type, label, user, task, space, doc, file }: Omit<MentionBadgeProps, 'entityId'>) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const openChat = useOpenPrivateChat();
  const { resolveUser } = useUsers({ fetchPolicy: 'cache-only' });
  const { setAiConversation } = useAiConversationsCreate();

  switch (type) {
    case 'ai':
      return (
        <Card trigger={<span data-mention="ai" className="font-semibold text-[#3367D1]">@brain</span>}>
          <div className="flex items-center gap-2">
            {BRAIN_USER.profileImg ? (
              <img src={BRAIN_USER.profileImg} alt="" className="h-8 w-8 rounded-sm object-cover" />
            ) : (
              <Icon icon={qvMuLogoBrain} size="1xlarge" />
            )}
            <div className="flex flex-col">
              <span className="font-semibold">{t('mentions.brain_name')}</span>
              <span className="text-secondaryText">{t('mentions.brain_help')}</span>
            </div>
          </div>
          <Button
            size="small"
            onClick={() => {
              useDashboardStore.getState().setModal();
              void setAiConversation();
            }}
          >
            {t('mentions.open_chat_ai')}
          </Button>
        </Card>
      );
    case 'user': {
      const badge = <span data-mention="user" className="text-[#3367D1]">{`@${label}`}</span>;
      if (!user) return badge;
      return (
        <Card trigger={badge}>
          <div className="flex items-center gap-2">
            <UserAvatar user={user} fallback="P" size="small" />
            <div className="flex min-w-0 flex-col">
              <span className="truncate font-semibold">{fullName(user)}</span>
              <span className="truncate text-secondaryText">{user.email}</span>
            </div>
          </div>
          <Button size="small" onClick={() => openChat(user)}>{t('mentions.open_chat')}</Button>
        </Card>
      );
    }
    case 'task': {
      const pill = <Pill type="task" label={label} />;
      if (!task) return pill;
      return (
        <Card trigger={pill}>
          <div className="flex items-center gap-2">
            <span className="flex h-8 w-8 items-center justify-center rounded-sm bg-accent font-semibold text-white">
              {(task.name ?? label).charAt(0)}
            </span>
            <div className="flex min-w-0 flex-col">
              <span className="truncate font-semibold">{task.name}</span>
              <span className="text-secondaryText">{task.idCode}</span>
            </div>
          </div>
          {task.project?.name && <Row name={t('mentions.project')}>{task.project.name}</Row>}
          {task.stateProject?.value && <Row name={t('mentions.status')}>{task.stateProject.value}</Row>}
          {!!task.users?.length && (
            <Row name={t('mentions.assigned')}>
              {task.users.slice(0, 3).map((u) => (
                <UserAvatar key={u.id} user={resolveUser(u)} fallback="U" />
              ))}
            </Row>
          )}
          <Button size="small" onClick={() => useDashboardStore.getState().setModal('task', { id: task.id })}>{t('mentions.open_task')}</Button>
        </Card>
      );
    }
    case 'space': {
      const pill = <Pill type="space" label={label} />;
      if (!space) return pill;
      const members = (space.users ?? []).filter(Boolean);
      return (
        <Card trigger={pill}>
          <div className="flex items-center gap-2">
            {space.logo ? (
              <img src={space.logo} alt="" className="h-8 w-8 rounded-sm object-cover" />
            ) : (
              <span className="flex h-8 w-8 items-center justify-center rounded-sm font-semibold text-white" style={{ backgroundColor: space.color ?? undefined }}>
                {space.name?.charAt(0) ?? 'S'}
              </span>
            )}
            <span className="truncate font-semibold">{space.name}</span>
          </div>
          {members.length > 0 && (
            <Row name={t('mentions.users')}>
              {members.slice(0, 5).map((u) => (
                <UserAvatar key={u.id} user={resolveUser(u)} fallback="U" />
              ))}
              {members.length > 5 && <span>{`+${members.length - 5}`}</span>}
            </Row>
          )}
          <Button size="small" onClick={() => navigate(`/${space.id}`)}>{t('mentions.open_space')}</Button>
        </Card>
      );
    }
    case 'doc': {
      const pill = <Pill type="doc" label={label} />;
      if (!doc) return pill;
      const spaceId = doc.project?.id;
      return (
        <Card trigger={pill}>
          <div className="flex items-center gap-2">
            <Icon icon={qvBiDoc} size="large" color="accent" />
            <span className="truncate font-semibold">{doc.title}</span>
          </div>
          {spaceId && (
            <Button
              size="small"
              onClick={() => navigate(doc.folder?.id ? `/${spaceId}/docs/${doc.folder.id}/d/${doc.id}` : `/${spaceId}/docs/d/${doc.id}`)}
            >
              {t('mentions.open_doc')}
            </Button>
          )}
        </Card>
      );
    }
    case 'file': {
      const pill = <Pill type="file" label={label} />;
      if (!file) return pill;
      const author = resolveUser(file.author);
      return (
        <Card trigger={pill}>
          <div className="flex flex-col">
            <span className="truncate font-semibold">{file.name}</span>
            <span className="text-secondaryText">{file.type}</span>
          </div>
          {file.project?.name && <Row name={t('mentions.project')}>{file.project.name}</Row>}
          {author && (
            <Row name={t('mentions.uploaded_by')}>
              <UserAvatar user={author} fallback="U" />
              {fullName(author)}
            </Row>
          )}
          {typeof file.size === 'number' && <Row name={t('mentions.size')}>{`${(file.size / 1024).toFixed(2)} KB`}</Row>}
          <Button size="small" onClick={() => useDashboardStore.getState().setGallery(file.id)}>{t('mentions.open_file')}</Button>
        </Card>
      );
    }
    default:
      return null;
  }
}

/** Looks up the entity of a mention that carries only its id. */
function useEntityById(type: string, id: string, label: string): MentionEntities {
  const { users } = useUsers({ fetchPolicy: 'cache-only' });
  const { spaces } = useSpaceData();
  const { task } = useTaskData({ taskId: type === 'task' ? id : undefined, forceTask: true, skipTasks: true });
  const docQuery = useQuery<{ getWall?: Wall | null }>(GET_WALL, { variables: { id }, skip: type !== 'doc' });
  const fileQuery = useQuery<{ getFile?: FileRecord | null }>(GET_FILE, { variables: { file: id }, skip: type !== 'file' });
  switch (type) {
    case 'user':
      return { user: findMember(users, id, label) };
    case 'task':
      return { task };
    case 'space':
      return { space: spaces?.find((p) => p.id === id) };
    case 'doc':
      return { doc: docQuery.data?.getWall ?? undefined };
    case 'file':
      return { file: fileQuery.data?.getFile ?? undefined };
    default:
      return {};
  }
}

function MentionBadgeById(props: MentionBadgeProps & { entityId: string }) {
  const found = useEntityById(props.type, props.entityId, props.label);
  return <MentionBadgeView {...props} {...found} />;
}

/** A mention badge; given only `entityId`, it looks the entity up (a chat message's mentions). */
export default function MentionBadge(props: MentionBadgeProps) {
  const known = props.user ?? props.task ?? props.space ?? props.doc ?? props.file;
  if (!known && props.entityId) return <MentionBadgeById {...props} entityId={props.entityId} />;
  return <MentionBadgeView {...props} />;
}
