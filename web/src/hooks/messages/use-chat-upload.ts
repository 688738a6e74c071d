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
 * Uploads files into a conversation side by side: each gets its placeholder row at once, with its own progress, its
 * bytes go through the signed-upload pipeline and its file record is made; the "shared a file" messages then post in
 * the order the files were chosen, each in its placeholder's place. A failed step leaves the row marked failed, with
 * no message, to be retried or removed.
 */
export function useChatUpload(chat?: ChatItemType) {
  const { uploadFileToGcs } = useFileUploader();
  const { setFile } = useFileCreate();
  const { setMessage } = useMessageCreate();
  const { team } = useTeamCurrent({ fetchPolicy: 'cache-first' });
  const { user } = useCurrentUser('cache-only');

  /** Shows the file's placeholder now; `upload` stores it and answers the file record's id (null on failure), `send` posts it. */
  const begin = useCallback(
    (file: StoryFile, id: string) => {
      if (!chat) return null;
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
      /** Marks the row failed; a retry starts over, unless `retry` says how to go on from the step that failed. */
      const fail = (step: string, error?: unknown, retry: () => void = () => void uploadOne(file, id)) => {
        console.error(`Upload into the conversation failed at ${step}:`, error);
        placeholder = { ...placeholder, file: { ...placeholder.file, failed: true } };
        retries.set(id, retry);
        upsert(placeholder);
        return null;
      };
      upsert(placeholder);

      const upload = async (): Promise<string | null> => {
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
          return data?.setFile?.id ?? fail('file record');
        } catch (error) {
          return fail('upload', error);
        }
      };
      const send = async (fileId: string) => {
        try {
          await setMessage({ variables: { id, body: story ? '📹 Shared a Story' : '📁 Shared a File', type: 'file', file: fileId, [field]: chat.id } });
          removePlaceholder(id);
        } catch (error) {
          // The bytes are stored and the file record made: a retry only posts the message again.
          fail('sending', error, () => {
            placeholder = { ...placeholder, file: { ...placeholder.file, failed: false } };
            upsert(placeholder);
            void send(fileId);
          });
        }
      };
      return { upload, send };
    },
    [chat, team?.id, user, uploadFileToGcs, setFile, setMessage],
  );

  const uploadOne = async (file: StoryFile, id: string) => {
    const job = begin(file, id);
    const fileId = await job?.upload();
    if (job && fileId) await job.send(fileId);
  };

  const onUploadImage = useCallback(
    async (event: ChangeEvent<HTMLInputElement> | { target: { files: FileList | File[] | null } }) => {
      const files = Array.from(event.target.files ?? []);
      if (!chat || chat.type === 'ai') return;
      const jobs = files.map((file) => begin(file, generateCuid()));
      const uploads = jobs.map((job) => job?.upload());
      // Every file uploads at once; the messages keep the order the files were chosen in.
      for (const [i, job] of jobs.entries()) {
        const fileId = await uploads[i];
        if (job && fileId) await job.send(fileId);
      }
    },
    [chat, begin],
  );

  return { onUploadImage };
}
