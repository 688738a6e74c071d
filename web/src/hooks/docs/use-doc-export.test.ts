import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { exportPdf, PRINT_CLEANUP_MS, PRINT_ROOT_ID, PRINT_STYLE_ID } from './use-doc-export';

describe('print export', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    document.title = 'My doc';
    document.body.innerHTML = '<div id="doc"><h1>Plan</h1></div>';
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it('prints a copy without a title, and cleans up on after-print', () => {
    const seen: [string, boolean, boolean][] = [];
    vi.spyOn(window, 'print').mockImplementation(() => {
      seen.push([document.title, !!document.getElementById(PRINT_ROOT_ID), !!document.getElementById(PRINT_STYLE_ID)]);
    });
    exportPdf();
    expect(seen).toEqual([['', true, true]]);
    expect(document.getElementById(PRINT_ROOT_ID)!.textContent).toBe('Plan');
    window.dispatchEvent(new Event('afterprint'));
    expect(document.getElementById(PRINT_ROOT_ID)).toBeNull();
    expect(document.getElementById(PRINT_STYLE_ID)).toBeNull();
    expect(document.title).toBe('My doc');
  });

  it('leaves nothing behind when after-print never fires', () => {
    vi.spyOn(window, 'print').mockImplementation(() => undefined);
    exportPdf();
    vi.advanceTimersByTime(PRINT_CLEANUP_MS - 1);
    expect(document.getElementById(PRINT_ROOT_ID)).not.toBeNull();
    vi.advanceTimersByTime(1);
    expect(document.getElementById(PRINT_ROOT_ID)).toBeNull();
    expect(document.getElementById(PRINT_STYLE_ID)).toBeNull();
    expect(document.title).toBe('My doc');
  });

  it('without a printable element, logs and prints nothing', () => {
    document.body.innerHTML = '';
    const print = vi.spyOn(window, 'print').mockImplementation(() => undefined);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    exportPdf();
    expect(print).not.toHaveBeenCalled();
    expect(warn).toHaveBeenCalledWith('Printable content not found (#full-document or #doc)');
  });
});
