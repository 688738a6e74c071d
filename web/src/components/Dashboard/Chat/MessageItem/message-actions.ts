import { useCallback } from 'react';
import { useNavigate } from 'react-router';
import type { ChatItemType, Message } from '../../../../js/types';
import type { MessageWithPartialFile } from '../../../stores/chat-state';
import { useChatStore } from '../../../stores/chat-state';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { useSpaceData } from '../../../../hooks/spaces/use-space-data';
import { blocknoteToPlainText } from '../../../../utils/blocknote-to-text';
import { generateCuid } from '../../../../utils/optimistic';
import {
  buildChatPromptContext,
  buildDocPrompt,
  buildMeetingPrompt,
  buildResearchInternetPrompt,
  buildSearchTessarunePrompt,
  buildTaskPrompt,
  buildTranslatePrompt,
  type PromptContext,
} from '../../../../utils/helpers/ai-prompts';

export type ChatPanelType = 'standard' | 'small' | 'inline';
export type Row = Message | MessageWithPartialFile;

type Builder = (text: string, context?: PromptContext | null) => string;

/** The assistant's actions on a message, by the translation key of their label. */
export const AI_ACTIONS = {
  research_internet: buildResearchInternetPrompt,
  research_tessarune: buildSearchTessarunePrompt,
  generate_task: buildTaskPrompt,
  generate_doc: buildDocPrompt,
  schedule_meeting: buildMeetingPrompt,
} satisfies Record<string, Builder>;
export type AiActionKey = keyof typeof AI_ACTIONS;

/** The Ask AI menu of a row: sections of (key, builder). */
export const ASK_AI_SECTIONS: readonly { heading: string; items: readonly [string, Builder][] }[] = [
  {
    heading: 'ai_actions.create',
    items: [
      ['ai_actions.create_task', buildTaskPrompt],
      ['ai_actions.create_doc', buildDocPrompt],
      ['ai_actions.schedule_meeting_short', buildMeetingPrompt],
    ],
  },
  {
    heading: 'ai_actions.research',
    items: [
      ['ai_actions.research_internet', buildResearchInternetPrompt],
      ['ai_actions.research_tessarune', buildSearchTessarunePrompt],
      ['ai_actions.translate', buildTranslatePrompt],
    ],
  },
];

/** The text selected in the page, trimmed, else the message's plain text. */
export function actionText(message: Pick<Row, 'body'>): string {
  const selected = typeof window !== 'undefined' ? (window.getSelection()?.toString() ?? '').trim() : '';
  return selected || blocknoteToPlainText(message.body ?? '');
}

/** The body of a request to the assistant: one paragraph that starts with the text the server recognises. */
export function brainRequestBody(prompt: string): string {
  return JSON.stringify([
    {
      id: generateCuid(),
      type: 'paragraph',
      props: { textColor: 'default', backgroundColor: 'default', textAlignment: 'left' },
      content: [{ type: 'text', text: `@brain ${prompt}`, styles: {} }],
      children: [],
    },
  ]);
}

const RECENT_HEADING = 'For context, here are the recent messages from this conversation:';

/** A prompt followed by the rows before the message, one line each, so the assistant sees the exchange. */
export function withRecentMessages(prompt: string, earlier: readonly Row[]): string {
  if (!earlier.length) return prompt;
  const lines = earlier.map((m) => `${m.author?.firstname || 'User'}: ${blocknoteToPlainText(m.body ?? '')}`);
  return `${prompt}\n\n${RECENT_HEADING}\n${lines.join('\n')}`;
}

/** The thread a message belongs to: its parent's, or its own when it is not a reply. */
export const threadRootId = (message: Row) => message.parent?.id ?? message.parentId ?? message.id;

/** The space a conversation belongs to: a space conversation is its own; a task's is its space. */
export function conversationSpaceId(chat: ChatItemType): string | undefined {
  if (chat.type === 'space' || chat.type === 'project') return chat.id;
  return chat.project?.id ?? undefined;
}

/** The conversation's space as its full record, and the context prompts are built with. */
export function useConversationSpace(chat: ChatItemType) {
  const id = conversationSpaceId(chat);
  const { space, resolveProject } = useSpaceData({ projectId: id });
  const record = space ?? resolveProject(id ? { id } : undefined);
  return { space: record, context: buildChatPromptContext(chat, record) };
}

/**
 * Opens a message's thread: panels go to the full-page conversation with the thread in the address (the row's
 * hint lets the inline panel open it in place); the full page shows it beside the conversation.
 */
export function useOpenThread(chat: ChatItemType, chatType: ChatPanelType) {
  const navigate = useNavigate();
  return useCallback(
    (message: Row, { fromHint = false } = {}) => {
      const navigates = chatType === 'small' || (chatType === 'inline' && !fromHint);
      if (navigates) {
        useDashboardStore.getState().setModal(undefined);
        void navigate(`/chats/${chat.id}?thread=${encodeURIComponent(message.id)}`);
      } else useChatStore.getState().setActiveThread(message as Message);
    },
    [chat.id, chatType, navigate],
  );
}
