import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, render, screen, within } from '@testing-library/react';
import i18n from '../../utils/i18n';
import { ThinkingSteps } from './ThinkingSteps';

describe('ThinkingSteps without steps', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const label = () => screen.getByTestId('thinking-label').textContent;
  const after = (ms: number) => act(() => vi.advanceTimersByTime(ms));

  it('changes its phrase every 3 s and shows the time spent from the first change on', () => {
    render(<ThinkingSteps steps={[]} loadingStatus={null} />);
    const seen = [label()];
    for (let i = 0; i < 5; i++) {
      after(3000);
      seen.push(label());
    }
    expect(seen).toEqual([
      'Thinking',
      'Model is thinking (3s)',
      'Analyzing context (6s)',
      'Working through it (9s)',
      'Almost there (12s)',
      'Thinking (15s)',
    ]);
  });

  it('shows the status instead, and the time stands still while there is one', () => {
    const { rerender } = render(<ThinkingSteps steps={[]} loadingStatus="Searching your workspace" />);
    after(9000);
    expect(label()).toBe('Searching your workspace');
    rerender(<ThinkingSteps steps={[]} loadingStatus={null} />);
    expect(label()).toBe('Thinking');
    after(3000);
    expect(label()).toBe('Model is thinking (3s)');
  });

  it('speaks the current language', async () => {
    await act(() => i18n.changeLanguage('de'));
    render(<ThinkingSteps steps={[]} />);
    expect(label()).toBe('Denkt nach');
    await act(() => i18n.changeLanguage('en'));
  });
});

describe('ThinkingSteps with steps', () => {
  const STEPS = [
    { label: 'Reading your workspace', description: 'Tasks and docs', duration: 0.4, sources: ['Board'], status: 'active' as const, detail: 'gone' },
    { label: 'Checking the dates', duration: 2.6, status: 'completed' as const },
    { label: 'Writing the answer', description: 'In your words', detail: 'Second paragraph', sources: ['Release notes', 'Roadmap'], status: 'active' as const },
  ];
  const rows = () => screen.getAllByTestId('thinking-step');

  it('shows one row per step: all but the last completed, the last active unless it says completed', () => {
    const { rerender } = render(<ThinkingSteps steps={STEPS} loadingStatus="ignored" />);
    expect(rows().map((r, i) => r.textContent?.startsWith(STEPS[i].label))).toEqual([true, true, true]);
    expect(rows().map((r) => r.dataset.status)).toEqual(['completed', 'completed', 'active']);
    rerender(<ThinkingSteps steps={[...STEPS.slice(0, 2), { ...STEPS[2], status: 'completed' }]} />);
    expect(rows().map((r) => r.dataset.status)).toEqual(['completed', 'completed', 'completed']);
  });

  it('shows durations, descriptions, sources, and the detail only while active', () => {
    render(<ThinkingSteps steps={STEPS} />);
    const [first, second, third] = rows();
    expect(within(first).getByTestId('thinking-step-duration').textContent).toBe('< 1s');
    expect(within(second).getByTestId('thinking-step-duration').textContent).toBe('3s');
    expect(within(third).queryByTestId('thinking-step-duration')).toBeNull();
    expect(first.textContent).toContain('Tasks and docs');
    expect(first.textContent).not.toContain('gone');
    expect(third.textContent).toContain('Second paragraph');
    expect(within(third).getAllByTestId('thinking-source').map((s) => s.textContent)).toEqual(['Release notes', 'Roadmap']);
  });

  it('compact: labels only', () => {
    render(<ThinkingSteps steps={STEPS} compact />);
    const text = screen.getByTestId('thinking-steps').textContent;
    expect(text).toBe('Reading your workspaceChecking the datesWriting the answer');
  });
});
