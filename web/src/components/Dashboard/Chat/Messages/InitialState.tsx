import { useTranslation } from 'react-i18next';
import { CalendarPlus, FileText, Globe, ListChecks, NotebookPen, Search, type LucideIcon } from 'lucide-react';
import { cn } from '../../../../vestrel';
import { ASSISTANT_LOGO } from '../../../../hooks/chats/chat-items';

/** The starters of an empty AI conversation: each fills the composer with its prompt. */
export const AI_STARTERS: { key: string; icon: LucideIcon; title: string; description: string; prompt: string }[] = [
  { key: 'create_task', icon: ListChecks, title: 'Create a task', description: 'Ask me to create, assign, or organize tasks across your spaces.', prompt: 'Create a task to ' },
  { key: 'write_doc', icon: FileText, title: 'Write a doc', description: 'Draft a well-structured document ready to share with the team.', prompt: 'Write a doc about ' },
  { key: 'research_internet', icon: Globe, title: 'Research on internet', description: 'Search the web for trends, competitors, or insights about your business.', prompt: 'Research on the internet about ' },
  { key: 'schedule_meeting', icon: CalendarPlus, title: 'Schedule a meeting', description: 'Find a time, set an agenda, and invite the right people.', prompt: 'Schedule a meeting about ' },
  { key: 'prepare_meeting', icon: NotebookPen, title: 'Prepare for a meeting', description: 'Generate agendas, talking points, and action items for your next meeting.', prompt: 'Prepare for my meeting about ' },
  { key: 'search_workspace', icon: Search, title: 'Search in Tessarune', description: 'Find tasks, docs, or files across all your spaces.', prompt: 'Find in my workspace ' },
];

/** The starter screen of an empty AI conversation; the compact form lists the starters by title only. */
export function InitialState({ compact, onSuggestionClick }: { compact: boolean; onSuggestionClick: (prompt: string) => void }) {
  const { t } = useTranslation();
  const text = (key: string, part: 'title' | 'description' | 'prompt', fallback: string) => t(`ai_starters.${key}.${part}`, { defaultValue: fallback });
  return (
    <div data-testid="ai-initial-state" className={cn('flex flex-1 flex-col items-center justify-center gap-4 overflow-y-auto p-6', compact && 'gap-3 p-4')}>
      <img src={ASSISTANT_LOGO} alt="" className={compact ? 'h-8 w-8' : 'h-12 w-12'} />
      <h2 className={cn('text-center font-semibold text-primaryText', compact ? 'text-base' : 'text-xl')}>{t('ai_chat.how_can_i_help')}</h2>
      {!compact && <p className="text-center text-sm text-secondaryText">{t('ai_chat.starter_hint')}</p>}
      <div className={cn('w-full max-w-[640px]', compact ? 'flex flex-col gap-1' : 'grid grid-cols-2 gap-3')}>
        {AI_STARTERS.map(({ key, icon: StarterIcon, title, description, prompt }, i) => (
          <button
            key={key}
            type="button"
            data-testid="ai-starter"
            onClick={() => onSuggestionClick(text(key, 'prompt', prompt))}
            className={cn(
              'flex items-start gap-3 rounded-md border border-primaryBorder text-left hover:bg-secondary',
              compact ? 'items-center px-3 py-2' : 'p-3',
              !compact && i === AI_STARTERS.length - 1 && AI_STARTERS.length % 2 === 1 && 'col-span-2',
            )}
          >
            <StarterIcon className="mt-0.5 h-4 w-4 shrink-0 text-secondaryText" aria-hidden />
            <span className="flex min-w-0 flex-col">
              <span className="text-sm font-medium text-primaryText">{text(key, 'title', title)}</span>
              {!compact && <span className="text-xs text-secondaryText">{text(key, 'description', description)}</span>}
            </span>
          </button>
        ))}
      </div>
    </div>
  );
}

export default InitialState;
