import { create } from 'zustand';
import type { ExtendedFile, Message } from '../../js/types';
import type { BootstrapEvent, ThinkingStep } from '../../utils/helpers/extract-values';
import { onCalendarDrawerOpen } from './dashboard-state';

/** An upload placeholder: a message to come whose file is still being sent. */
export type MessageWithPartialFile = Omit<Partial<Message>, 'file'> & { id: string; file?: Partial<ExtendedFile> & Record<string, unknown> };

/** How long the last answer took and the steps it ended with. */
export interface ThinkingResult {
  seconds: number;
  steps: ThinkingStep[];
  messageId: string;
}

type ListUpdate<T> = T[] | ((current: T[]) => T[]);

export interface ChatState {
  previewMessages: MessageWithPartialFile[];
  draftMessage?: Message;
  /** The assistant's status line while an answer is produced. */
  loadingStatus: string | null;
  thinkingSteps: ThinkingStep[];
  lastThinkingResult: ThinkingResult | null;
  bootstrapEvent: BootstrapEvent | null;
  activeThread?: Message;
  inputPrefill?: { chatId: string; text: string };
  setPreviewMessages: (update: ListUpdate<MessageWithPartialFile>) => void;
  setDraftMessage: (message?: Message) => void;
  setLoadingStatus: (status: string | null) => void;
  setThinkingSteps: (update: ListUpdate<ThinkingStep>) => void;
  setLastThinkingResult: (result: ThinkingResult | null) => void;
  setBootstrapEvent: (event: BootstrapEvent | null) => void;
  setActiveThread: (message?: Message) => void;
  setInputPrefill: (prefill?: { chatId: string; text: string }) => void;
}

const apply = <T>(update: ListUpdate<T>, current: T[]) => (typeof update === 'function' ? update(current) : update);

/** The chat panel's client-only state, one per page, never persisted. */
export const useChatStore = create<ChatState>()((set) => ({
  previewMessages: [],
  draftMessage: undefined,
  loadingStatus: null,
  thinkingSteps: [],
  lastThinkingResult: null,
  bootstrapEvent: null,
  activeThread: undefined,
  inputPrefill: undefined,
  setPreviewMessages: (update) => set((s) => ({ previewMessages: apply(update, s.previewMessages) })),
  setDraftMessage: (draftMessage) => set({ draftMessage }),
  setLoadingStatus: (loadingStatus) => set({ loadingStatus }),
  setThinkingSteps: (update) => set((s) => ({ thinkingSteps: apply(update, s.thinkingSteps) })),
  setLastThinkingResult: (lastThinkingResult) => set({ lastThinkingResult }),
  setBootstrapEvent: (bootstrapEvent) => set({ bootstrapEvent }),
  setActiveThread: (activeThread) => set({ activeThread }),
  setInputPrefill: (inputPrefill) => set({ inputPrefill }),
}));

onCalendarDrawerOpen(() => useChatStore.getState().setActiveThread(undefined));
