import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import SpeechRecordingOverlay, { type SpeechRecordingOverlayProps } from '.';
import { barHeights, formatTimer, languageLabel } from './speech-overlay';

const props = (over: Partial<SpeechRecordingOverlayProps> = {}): SpeechRecordingOverlayProps => ({
  isRecording: true, isProcessing: false, isPendingAccept: false, transcript: '', segments: [], audioLevel: 0, language: 'auto',
  onStop: vi.fn(), onCancel: vi.fn(), onAccept: vi.fn(), onDiscard: vi.fn(), onLanguageChange: vi.fn(), ...over,
});

afterEach(() => vi.useRealTimers());

describe('level meter, timer and language', () => {
  it('raises the middle bars to almost 32 px at full level and keeps every bar at 4 px in silence', () => {
    const full = barHeights(1);
    expect(full).toHaveLength(24);
    expect(full[11]).toBeGreaterThan(30);
    expect(full[12]).toBeGreaterThan(30);
    expect(full[0]).toBe(4);
    expect(full[23]).toBe(4);
    expect(barHeights(0).every((h) => h === 4)).toBe(true);
  });

  it.each<[number, string]>([[0, '0:00'], [5, '0:05'], [90, '1:30']])('%i seconds read %s', (s, text) => {
    expect(formatTimer(s)).toBe(text);
  });

  it('shows "Auto-detect" for a language not in the list', () => {
    expect(languageLabel('xx')).toBe('Auto-detect');
    expect(languageLabel('de-DE')).toBe('Deutsch');
  });
});

describe('speech overlay', () => {
  it('counts from 0:00 while recording and starts again at 0:00 after a stop', () => {
    vi.useFakeTimers();
    const { rerender } = render(<SpeechRecordingOverlay {...props()} />);
    expect(screen.getByTestId('speech-timer').textContent).toBe('0:00');
    act(() => vi.advanceTimersByTime(3000));
    expect(screen.getByTestId('speech-timer').textContent).toBe('0:03');
    rerender(<SpeechRecordingOverlay {...props({ isRecording: false })} />);
    expect(screen.getByTestId('speech-timer').textContent).toBe('0:00');
  });

  it('shows the segments and the running transcript, or "Transcribing..." with neither', () => {
    const { rerender } = render(<SpeechRecordingOverlay {...props()} />);
    expect(screen.getByTestId('speech-transcript').textContent).toBe('Transcribing...');
    rerender(<SpeechRecordingOverlay {...props({ segments: ['First.'], transcript: 'and then' })} />);
    expect(screen.getByTestId('speech-transcript').textContent).toBe('First.and then');
    rerender(<SpeechRecordingOverlay {...props({ segments: ['First.'], transcript: 'and then', showSegments: false })} />);
    expect(screen.getByTestId('speech-transcript').textContent).toBe('and then');
  });

  it('reviews the transcript before it is inserted', async () => {
    const p = props({ isPendingAccept: true, segments: ['One.', 'Two.'] });
    render(<SpeechRecordingOverlay {...p} />);
    expect(screen.getByText('Review transcription')).toBeTruthy();
    expect(screen.getByTestId('speech-segments').querySelectorAll('p')).toHaveLength(2);
    await userEvent.click(screen.getByRole('button', { name: 'Insert' }));
    expect(p.onAccept).toHaveBeenCalledOnce();
  });

  it('stops with the red button and shows "Processing..." while the text comes', async () => {
    const p = props();
    const { rerender } = render(<SpeechRecordingOverlay {...p} />);
    await userEvent.click(screen.getByTestId('speech-stop'));
    expect(p.onStop).toHaveBeenCalledOnce();
    rerender(<SpeechRecordingOverlay {...props({ isRecording: false, isProcessing: true })} />);
    expect(screen.getByText('Processing...')).toBeTruthy();
  });
});
