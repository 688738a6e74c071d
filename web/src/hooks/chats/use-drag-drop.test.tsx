import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import i18n from '../../utils/i18n';
import type { ChatItemType } from '../../js/types';
import { SHOW_TOAST_EVENT } from '../../vestrel/service/dialog-context';

const upload = vi.hoisted(() => ({ calls: [] as File[][], fail: false }));
vi.mock('../messages/use-chat-upload', () => ({
  useChatUpload: () => ({
    onUploadImage: async (e: { target: { files: File[] } }) => {
      if (upload.fail) throw new Error('storage down');
      upload.calls.push(Array.from(e.target.files));
    },
  }),
}));

import { useDragDrop, validateDrop, type UseDragDropOptions } from './use-drag-drop';
import { UPLOAD_INPUT_ID } from '../files/use-file-uploader';

const t = i18n.getFixedT('en');
const file = (name: string, type: string, size = 10) => new File([new Uint8Array(size)], name, { type });
const png = file('shot.PNG', 'image/png');
const pdf = file('notes.pdf', 'application/pdf');
const big = file('movie.mp4', 'video/mp4', 2000);
const aiChat: ChatItemType = { id: 'ai1', type: 'ai', name: 'Ask' };
const spaceChat: ChatItemType = { id: 's1', type: 'space', name: 'Engineering' };

describe('validateDrop', () => {
  it.each([
    ['an AI conversation takes nothing, with one error only', [png, pdf, big], { isAiChat: true, maxFiles: 1, accept: '.txt' }, ['File uploads are not supported in AI chat']],
    ['no rules: anything goes', [png, pdf, big], {}, []],
    ['more files than allowed', [png, pdf], { maxFiles: 1 }, ['Too many files']],
    ['as many files as allowed', [png, pdf], { maxFiles: 2 }, []],
    ['a file over the size limit', [png, big], { maxSize: 1000 }, ['File is too large']],
    ['an extension matches whatever its case', [png], { accept: '.png,.pdf' }, []],
    ['a MIME pattern with a star', [png, big], { accept: 'image/*' }, ['Invalid file type']],
    ['every rule broken reports each', [png, big], { maxFiles: 1, maxSize: 1000, accept: '.pdf' }, ['Too many files', 'Invalid file type', 'File is too large', 'Invalid file type']],
  ] as const)('%s', (_name, files, rules, expected) => {
    expect(validateDrop([...files], rules, t).map((e) => e.message)).toEqual(expected);
  });
});

describe('useDragDrop', () => {
  const toasts: { title?: string; description?: string }[] = [];
  const onToast = (e: Event) => toasts.push((e as CustomEvent).detail);
  beforeEach(() => {
    upload.calls.length = 0;
    upload.fail = false;
    toasts.length = 0;
    window.addEventListener(SHOW_TOAST_EVENT, onToast);
  });
  afterEach(() => {
    window.removeEventListener(SHOW_TOAST_EVENT, onToast);
    document.getElementById(UPLOAD_INPUT_ID)?.remove();
    vi.unstubAllGlobals();
  });

  const hook = (options: UseDragDropOptions) => renderHook(() => useDragDrop(options)).result.current;

  it('a drop on an AI conversation uploads nothing and says why in a toast', async () => {
    const drop = hook({ chatData: aiChat, useToastErrors: true });
    expect(drop.isDropDisabled).toBe(true);
    expect(drop.getDropIndicatorText()).toBe('AI chat does not support file uploads');
    await act(() => drop.handleDrop([png]));
    expect(upload.calls).toEqual([]);
    expect(toasts).toEqual([expect.objectContaining({ title: 'Upload Failed', description: 'File uploads are not supported in AI chat' })]);
  });

  it('errors go to onError when given, not to a toast', async () => {
    const errors: string[] = [];
    const drop = hook({ chatData: spaceChat, maxFiles: 1, useToastErrors: true, onError: (e) => errors.push(e.code) });
    await act(() => drop.handleDrop([png, pdf]));
    expect(errors).toEqual(['too_many_files']);
    expect(toasts).toEqual([]);
    expect(upload.calls).toEqual([]);
  });

  it("a conversation's drop goes to its upload; a failing upload is reported as an upload failure", async () => {
    const drop = hook({ chatData: spaceChat, useToastErrors: true });
    expect(drop.isDropDisabled).toBe(false);
    expect(drop.getDropIndicatorText()).toBe('Drop files here');
    await act(() => drop.handleDrop([png, pdf]));
    expect(upload.calls).toEqual([[png, pdf]]);
    upload.fail = true;
    await act(() => drop.handleDrop([png]));
    expect(toasts).toEqual([expect.objectContaining({ title: 'Upload Failed', description: 'Upload Failed' })]);
  });

  it('an empty drop does nothing', async () => {
    const onDrop = vi.fn();
    const drop = hook({ onDrop, chatData: aiChat, useToastErrors: true });
    await act(() => drop.handleDrop([]));
    expect(onDrop).not.toHaveBeenCalled();
    expect(toasts).toEqual([]);
  });

  it('without a conversation the files go to onDrop, else into the global file input', async () => {
    const onDrop = vi.fn();
    const toOnDrop = hook({ onDrop });
    await act(() => toOnDrop.handleDrop([pdf]));
    expect(onDrop).toHaveBeenCalledWith([pdf]);

    // The page's DataTransfer and file list, reduced to what the uploader's input needs.
    vi.stubGlobal(
      'DataTransfer',
      class {
        files: File[] = [];
        items = { add: (f: File) => this.files.push(f) };
      },
    );
    const input = document.createElement('input');
    input.type = 'file';
    input.id = UPLOAD_INPUT_ID;
    Object.defineProperty(input, 'files', { value: null, writable: true });
    document.body.append(input);
    const changed: string[][] = [];
    input.addEventListener('change', () => changed.push(Array.from(input.files ?? []).map((f) => f.name)));
    const clicks = vi.spyOn(input, 'click');
    const drop = hook({});
    await act(() => drop.handleDrop([png, pdf]));
    expect(changed).toEqual([['shot.PNG', 'notes.pdf']]);
    drop.triggerFileSelect();
    expect(clicks).toHaveBeenCalledTimes(1);
  });
});
