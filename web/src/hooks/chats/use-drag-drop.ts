import { useCallback } from 'react';
import type { TFunction } from 'i18next';
import { useTranslation } from 'react-i18next';
import type { ChatItemType } from '../../js/types';
import { acceptsFile } from '../../components/basics/DragDropZone';
import { UPLOAD_INPUT_ID, feedGlobalUploader } from '../files/use-file-uploader';
import { useChatUpload } from '../messages/use-chat-upload';
import { dispatchToast } from '../../vestrel';

export type DropErrorCode = 'ai_chat_no_files' | 'too_many_files' | 'file_too_large' | 'file_invalid_type' | 'upload_failed';

export interface DropError {
  code: DropErrorCode;
  message: string;
  file?: File;
}

export interface DropRules {
  accept?: string;
  maxFiles?: number;
  maxSize?: number;
  isAiChat?: boolean;
}

const dropError = (t: TFunction, code: DropErrorCode, file?: File): DropError => ({ code, message: t(`errors.${code}`), file });

/** What is wrong with a drop: an AI conversation takes no files at all; otherwise the count, then each file's size and type. */
export function validateDrop(files: File[], { accept, maxFiles, maxSize, isAiChat }: DropRules, t: TFunction): DropError[] {
  if (isAiChat) return [dropError(t, 'ai_chat_no_files')];
  const errors: DropError[] = [];
  if (maxFiles !== undefined && files.length > maxFiles) errors.push(dropError(t, 'too_many_files'));
  for (const file of files) {
    if (maxSize !== undefined && file.size > maxSize) errors.push(dropError(t, 'file_too_large', file));
    if (accept && !acceptsFile(file, accept)) errors.push(dropError(t, 'file_invalid_type', file));
  }
  return errors;
}

export interface UseDragDropOptions {
  onDrop?: (files: File[]) => void;
  accept?: string;
  maxFiles?: number;
  maxSize?: number;
  onError?: (error: DropError) => void;
  chatData?: ChatItemType;
  useToastErrors?: boolean;
}

/** Files dropped on a conversation (or anywhere else): checked, then sent to the conversation or the global uploader. */
export function useDragDrop({ onDrop, accept, maxFiles, maxSize, onError, chatData, useToastErrors = false }: UseDragDropOptions = {}) {
  const { t } = useTranslation();
  const { onUploadImage } = useChatUpload(chatData);
  const isAiChat = chatData?.type === 'ai';

  const report = useCallback(
    (error: DropError) => {
      if (onError) onError(error);
      else if (useToastErrors) dispatchToast({ variant: 'error', title: t('errors.upload_failed'), description: error.message });
      else console.error(error.message, error.file?.name ?? '');
    },
    [onError, useToastErrors, t],
  );

  const validateFiles = useCallback((files: File[]) => validateDrop(files, { accept, maxFiles, maxSize, isAiChat }, t), [accept, maxFiles, maxSize, isAiChat, t]);

  const handleDrop = useCallback(
    async (dropped: File[] | FileList | null | undefined) => {
      const files = Array.from(dropped ?? []);
      if (!files.length) return;
      const errors = validateFiles(files);
      if (errors.length) {
        errors.forEach(report);
        return;
      }
      if (chatData) {
        try {
          await onUploadImage({ target: { files } });
        } catch {
          report(dropError(t, 'upload_failed'));
        }
      } else if (onDrop) onDrop(files);
      else feedGlobalUploader(files);
    },
    [validateFiles, report, chatData, onUploadImage, onDrop, t],
  );

  const triggerFileSelect = useCallback(() => document.getElementById(UPLOAD_INPUT_ID)?.click(), []);
  const getDropIndicatorText = useCallback(() => (isAiChat ? t('chat.ai_no_files') : t('general.drop_files_here')), [isAiChat, t]);

  return { handleDrop, handleChatFileDrop: handleDrop, triggerFileSelect, validateFiles, getDropIndicatorText, isDropDisabled: isAiChat };
}
