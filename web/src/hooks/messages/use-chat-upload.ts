import { useCallback } from 'react';
import type { ChangeEvent } from 'react';
import type { ChatItemType } from '../../js/types';
import { useChatStore, type MessageWithPartialFile } from '../../components/stores/chat-state';
import { generateFilePreview, retype } from '../../utils/helpers/file-preview';
import { storageRoutes, type ChatRouteKind } from '../../utils/helpers/storage-routes';
import { mapChatType } from '../../utils/constants';
import { generateCuid, uuidV4 } from '../../utils/optimistic';
import { useFileUploader, type StoryFile } from '../files/use-file-uploader';
import { useFileCreate } from '../files/use-file-create';
import { useTeamCurrent } from '../teams/use-team-current';
import { useCurrentUser } from '../users/use-current-user';
import { useMessageCreate } from './use-message-create';

const ROUTE_KIND: Partial<Record<ChatItemType['type'], ChatRouteKind>> = {
  private: 'private',
  space: 'space',
  project: 'space',
  task: 'task',
  meetingroom: 'meetingroom',
};

/** The placeholder list with this item put in place of its namesake, or added last. */
function upsert(item: MessageWithPartialFile) {
  useChatStore.getState().setPreviewMessages((list) => {
    const at = list.findIndex((m) => m.id === item.id);
    return at < 0 ? [...list, item] : list.map((m, i) => (i === at ? item : m));
  });
}

export function removePlaceholder(id: string) {
  retries.delete(id);
  useChatStore.getState().setPreviewMessages((list) => list.filter((m) => m.id !== id));
}

// A failed upload keeps what it needs to start again, by placeholder id, for as long as its row shows.
const retries = new Map<string, () => void>();

/** Starts a failed upload again; false when there is nothing to retry. */
export function retryUpload(id: string): boolean {
  const again = retries.get(id);
  if (!again) return false;
  retries.delete(id);
  again();
  return true;
}

/**
 * Uploads files into a conversation one after the other: a placeholder row with its progress, the bytes through the
 * signed-upload pipeline, the file record, then the "shared a file" message in the placeholder's place. A failed
 * step leaves the row marked failed, with no message, to be retried or removed.
 */
export function useChatUpload(chat?: ChatItemType) {
  const { uploadFileToGcs } = useFileUploader();
  const { setFile } = useFileCreate();
  const { setMessage } = useMessageCreate();
  const { team } = useTeamCurrent({ fetchPolicy: 'cache-first' });
  const { user } = useCurrentUser('cache-only');

  const uploadOne = useCallback(
    async (file: StoryFile, id: string) => {
      if (!chat) return;
      const kind = ROUTE_KIND[chat.type];
      const field = mapChatType[chat.type];
      const code = uuidV4();
      const route = kind ? storageRoutes.chatFile(team?.id, kind, chat.id, code) : null;
      const story = !!file.isStory;
      let placeholder: MessageWithPartialFile = {
        id,
        body: story ? '📹 Uploading story...' : '📁 Uploading file...',
        type: 'file',
        author: user ?? undefined,
        createdAt: new Date().toISOString(),
        [field]: chat,
        file: { name: file.name, code, size: file.size, type: file.type, location: route ?? '', progress: 0, [field]: chat.id, createdAt: new Date().toISOString() },
      };
      const fail = (step: string, error?: unknown) => {
        console.error(`Upload into the conversation failed at ${step}:`, error);
        placeholder = { ...placeholder, file: { ...placeholder.file, failed: true } };
        retries.set(id, () => void uploadOne(file, id));
        upsert(placeholder);
      };
      upsert(placeholder);
      if (!route) return fail('route');
      try {
        const preview = await generateFilePreview(file);
        placeholder = {
          ...placeholder,
          file: { ...placeholder.file, type: preview.type, base64: preview.base64, duration: preview.duration, category: story ? 'story' : preview.category },
        };
        upsert(placeholder);
        const stored = await uploadFileToGcs(retype(file, preview.type), preview.thumbnail, route, (percent) => {
          placeholder = { ...placeholder, file: { ...placeholder.file, progress: Math.round(percent) } };
          upsert(placeholder);
        });
        if (!stored) return fail('upload');
        const space = chat.type === 'space' || chat.type === 'project' ? chat.id : chat.project?.id;
        const { data } = await setFile({
          variables: {
            name: file.name,
            code,
            type: preview.type,
            size: file.size,
            location: route,
            duration: preview.duration,
            category: story ? 'story' : preview.category,
            base64: stored.thumbnailPath ?? null,
            project: space ?? null,
            ...(chat.type === 'private' ? { privat: chat.id } : chat.type === 'task' ? { task: chat.id } : {}),
          },
        });
        const fileId = data?.setFile?.id;
        if (!fileId) return fail('file record');
        await setMessage({ variables: { id, body: story ? '📹 Shared a Story' : '📁 Shared a File', type: 'file', file: fileId, [field]: chat.id } });
        removePlaceholder(id);
      } catch (error) {
        fail('sending', error);
      }
    },
    [chat, team?.id, user, uploadFileToGcs, setFile, setMessage],
  );

  const onUploadImage = useCallback(
    async (event: ChangeEvent<HTMLInputElement> | { target: { files: FileList | File[] | null } }) => {
      const files = Array.from(event.target.files ?? []);
      if (!chat || chat.type === 'ai') return;
      for (const file of files) await uploadOne(file, generateCuid());
    },
    [chat, uploadOne],
  );

  return { onUploadImage };
}
