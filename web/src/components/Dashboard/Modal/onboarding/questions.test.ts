import { describe, expect, it } from 'vitest';
import type { OnboardingAnswers } from '../../../stores/onboarding-state';
import { ALL_FEATURES, QUESTIONS, answered, choose } from './questions';

const none: OnboardingAnswers = { role: '', teamSize: '', workType: [], currentTools: [], interestedFeatures: [] };
const q = (id: string) => QUESTIONS.find((x) => x.id === id)!;

describe('first-run questions', () => {
  it('five questions in order, sixteen features', () => {
    expect(QUESTIONS.map((x) => x.id)).toEqual(['role', 'teamSize', 'workType', 'tools', 'features']);
    expect(ALL_FEATURES).toHaveLength(16);
  });

  it('a role replaces the last one; work types toggle and keep each other', () => {
    expect(choose(q('role'), { ...none, role: 'founder' }, 'freelancer')).toEqual({ role: 'freelancer' });
    let answers = { ...none, ...choose(q('workType'), none, 'marketing') };
    answers = { ...answers, ...choose(q('workType'), answers, 'sales') };
    expect(answers.workType).toEqual(['marketing', 'sales']);
    expect(choose(q('workType'), answers, 'marketing')).toEqual({ workType: ['sales'] });
  });

  it.each<[string, OnboardingAnswers, boolean]>([
    ['role', none, false],
    ['teamSize', { ...none, teamSize: '2-5' }, true],
    ['workType', none, false],
    ['workType', { ...none, workType: ['sales'] }, true],
    ['tools', none, true],
    ['features', none, true],
  ])('%s answered with %j: %s', (id, answers, ok) => expect(answered(q(id), answers)).toBe(ok));
});
