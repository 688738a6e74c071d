import type { Task } from '../../../../js/types';
import { useChatStore } from '../../../stores/chat-state';
import Messages from '../../Chat/Messages';
import ChatInputBlockNote from '../../Chat/ChatInputBlockNote';

/** The task's own conversation, beside the task. */
export default function TaskChat({ task }: { task: Pick<Task, 'id' | 'name' | 'project'> }) {
  const previewMessages = useChatStore((s) => s.previewMessages);
  const chat = { id: task.id, name: task.name, type: 'task' as const, project: task.project };
  return (
    <div data-testid="task-chat" className="flex h-full min-h-0 flex-col">
      <Messages key={`task:${task.id}`} chat={chat} chatType="inline" previewMessages={previewMessages} />
      <ChatInputBlockNote key={`input:${task.id}`} chat={chat} type="inline" />
    </div>
  );
}
