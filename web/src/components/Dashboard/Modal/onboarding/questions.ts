import type { IconDrawing } from '../../../../vestrel';
import {
  qvAgent, qvBiCalendar, qvBiChat, qvBiDoc, qvBiFile, qvBiMeet, qvBiTask, qvBiUsers, qvClock, qvMic, qvMuGoogleCalendar, qvMuLogoBrain, qvPen,
  qvRefresh, qvSearch,
} from '../../../../vestrel';
import type { OnboardingAnswers } from '../../../stores/onboarding-state';

export interface Choice {
  id: string;
  /** Translation key under `onboarding.setup`, or the brand's own name. */
  label: string;
  emoji?: string;
  /** A feature's drawing; `github` is GitHub's own mark. */
  icon?: IconDrawing | 'github';
  /** A tool: shown with its brand's mark. */
  brand?: boolean;
}

export interface Question {
  id: 'role' | 'teamSize' | 'workType' | 'tools' | 'features';
  field: keyof OnboardingAnswers;
  many: boolean;
  /** Whether the main button waits for an answer. */
  required: boolean;
  groups: { title?: string; choices: Choice[] }[];
  columns: 2 | 4;
}

const c = (id: string, label: string, emoji?: string): Choice => ({ id, label, emoji });
const f = (id: string, label: string, icon: Choice['icon']): Choice => ({ id, label, icon });
const b = (id: string, label: string): Choice => ({ id, label, brand: true });

export const QUESTIONS: Question[] = [
  {
    id: 'role', field: 'role', many: false, required: true, columns: 2,
    groups: [{ choices: [
      c('founder', 'roleFounder', '👔'), c('team_lead', 'roleTeamLead', '👥'), c('project_manager', 'roleProjectManager', '📋'),
      c('agency_owner', 'roleAgencyOwner', '🏢'), c('individual', 'roleIndividual', '💻'), c('freelancer', 'roleFreelancer', '🎯'), c('other', 'roleOther', '⏭️'),
    ] }],
  },
  {
    id: 'teamSize', field: 'teamSize', many: false, required: true, columns: 2,
    groups: [{ choices: [
      c('just_me', 'sizeJustMe', '👤'), c('2-5', 'size2to5', '👥'), c('6-15', 'size6to15', '👨‍👩‍👧‍👦'), c('16-50', 'size16to50', '🏢'), c('50+', 'size50plus', '🌐'),
    ] }],
  },
  {
    id: 'workType', field: 'workType', many: true, required: true, columns: 2,
    groups: [{ choices: [
      c('software', 'workSoftware', '💻'), c('marketing', 'workMarketing', '📣'), c('sales', 'workSales', '💼'), c('design', 'workDesign', '🎨'),
      c('hr', 'workHr', '👥'), c('finance', 'workFinance', '📊'), c('operations', 'workOperations', '⚙️'), c('consulting', 'workConsulting', '🤝'),
      c('education', 'workEducation', '📚'), c('other', 'workOther', '🏢'),
    ] }],
  },
  {
    id: 'tools', field: 'currentTools', many: true, required: false, columns: 4,
    groups: [
      { title: 'toolCatTask', choices: [b('clickup', 'ClickUp'), b('asana', 'Asana'), b('trello', 'Trello'), b('monday', 'Monday.com'), b('jira', 'Jira'), b('linear', 'Linear')] },
      { title: 'toolCatComm', choices: [b('slack', 'Slack'), b('ms_teams', 'MS Teams'), b('discord', 'Discord'), b('whatsapp', 'WhatsApp')] },
      { title: 'toolCatVideo', choices: [b('zoom', 'Zoom'), b('google_meet', 'Google Meet'), b('loom', 'Loom')] },
      { title: 'toolCatDocs', choices: [b('notion', 'Notion'), b('google_docs', 'Google Docs'), b('airtable', 'Airtable'), b('dropbox', 'Dropbox'), b('google_drive', 'Google Drive')] },
    ],
  },
  {
    id: 'features', field: 'interestedFeatures', many: true, required: false, columns: 2,
    groups: [
      { title: 'featCatCore', choices: [
        f('tasks', 'featTasks', qvBiTask), f('docs', 'featDocs', qvBiDoc), f('chat', 'featChat', qvBiChat), f('video', 'featVideo', qvBiMeet),
        f('files', 'featFiles', qvBiFile), f('calendar', 'featCalendar', qvBiCalendar),
      ] },
      { title: 'featCatAi', choices: [
        f('ai_brain', 'featAiBrain', qvMuLogoBrain), f('ai_agents', 'featAiAgents', qvAgent), f('ai_search', 'featAiSearch', qvSearch),
        f('voice_to_text', 'featVoiceToText', qvMic), f('ai_writing', 'featAiWriting', qvPen),
      ] },
      { title: 'featCatOther', choices: [
        f('github', 'featGithub', 'github'), f('google_calendar', 'featGoogleCalendar', qvMuGoogleCalendar), f('time_tracking', 'featTimeTracking', qvClock),
        f('employee_analytics', 'featAnalytics', qvBiUsers), f('recurrent_tasks', 'featRecurrentTasks', qvRefresh),
      ] },
    ],
  },
];

export const ALL_FEATURES = QUESTIONS[4].groups.flatMap((g) => g.choices.map((x) => x.id));

/** The answers after choosing `id`: one-answer questions replace, the others toggle. */
export function choose(question: Question, answers: OnboardingAnswers, id: string): Partial<OnboardingAnswers> {
  if (!question.many) return { [question.field]: id };
  const list = answers[question.field] as string[];
  return { [question.field]: list.includes(id) ? list.filter((x) => x !== id) : [...list, id] };
}

/** Whether the question has what it needs to go on. */
export function answered(question: Question, answers: OnboardingAnswers): boolean {
  if (!question.required) return true;
  const value = answers[question.field];
  return Array.isArray(value) ? value.length > 0 : !!value;
}
