import { create } from 'zustand';

export interface OnboardingAnswers {
  role: string;
  teamSize: string;
  workType: string[];
  currentTools: string[];
  interestedFeatures: string[];
}

const EMPTY: OnboardingAnswers = { role: '', teamSize: '', workType: [], currentTools: [], interestedFeatures: [] };

interface OnboardingState {
  answers: OnboardingAnswers;
  setAnswers: (answers: Partial<OnboardingAnswers>) => void;
  reset: () => void;
}

export const useOnboardingStore = create<OnboardingState>()((set) => ({
  answers: EMPTY,
  setAnswers: (answers) => set((s) => ({ answers: { ...s.answers, ...answers } })),
  reset: () => set({ answers: EMPTY }),
}));
