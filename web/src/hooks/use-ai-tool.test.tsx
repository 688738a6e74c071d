import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ReactNode } from 'react';
import { fetchBrain } from '../js/services/fetch-brain';
import { ThemeProvider } from '../vestrel';
import { useAiTool, type AiToolEditor } from './use-ai-tool';

vi.mock('../js/services/fetch-brain', () => ({ fetchBrain: vi.fn() }));
const brain = vi.mocked(fetchBrain);

/** A stream the test feeds line by line, and sees cancelled. */
function controlledStream() {
  const encoder = new TextEncoder();
  let controller!: ReadableStreamDefaultController<Uint8Array>;
  const state = { cancelled: false };
  const body = new ReadableStream<Uint8Array>({
    start: (c) => void (controller = c),
    cancel: () => void (state.cancelled = true),
  });
  return { body, state, send: (text: string) => controller.enqueue(encoder.encode(text)), end: () => controller.close() };
}

function fakeEditor(selected = 'Teh plan') {
  const cursor = { id: 'b2', type: 'paragraph', content: [] };
  return {
    document: [{ id: 'b1' }, cursor],
    getSelectedText: () => selected,
    getSelection: vi.fn(() => undefined as { blocks: { id: string; type: string }[] } | undefined),
    getTextCursorPosition: () => ({ block: cursor }),
    // A line per block: "# x" a heading, "- x" a list item, else a paragraph.
    tryParseMarkdownToBlocks: vi.fn((md: string) =>
      md
        .split('\n')
        .filter(Boolean)
        .map((line) =>
          line.startsWith('# ') ? { type: 'heading', text: line.slice(2) } : line.startsWith('- ') ? { type: 'bulletListItem', text: line.slice(2) } : { type: 'paragraph', text: line },
        ),
    ),
    insertBlocks: vi.fn(),
    replaceBlocks: vi.fn(),
  } satisfies AiToolEditor;
}

function setup(editor = fakeEditor()) {
  const setToolbar = vi.fn();
  const onAiApplied = vi.fn();
  const hook = renderHook(() => useAiTool({ editor, setToolbar, title: 'Plan', onAiApplied, itemId: 'doc1', spaceId: 's1', category: 'docs' }), {
    wrapper: ({ children }: { children: ReactNode }) => <ThemeProvider>{children}</ThemeProvider>,
  });
  return { editor, setToolbar, onAiApplied, hook };
}

describe('the editor AI tool', () => {
  beforeEach(() => brain.mockReset());
  afterEach(() => vi.restoreAllMocks());

  it.each([
    [['improve'], 'improve', 'Teh plan'],
    [['translate', 'korean'], 'translate to korean', 'Teh plan'],
    [['changetone', 'formal'], 'changetone to formal', 'Teh plan'],
    [['custom', 'Make it rhyme'], 'Make it rhyme', 'Teh plan'],
  ])('%j asks with the action %s about the selection', async (args, action, message) => {
    const stream = controlledStream();
    brain.mockResolvedValue(new Response(stream.body));
    const { hook, editor } = setup();
    act(() => hook.result.current.handleAction(args[0], args[1]));
    await waitFor(() => expect(brain).toHaveBeenCalledTimes(1));
    expect(brain.mock.calls[0][0]).toEqual({ action, message, spaceId: 's1', category: 'docs', itemId: 'doc1', context: { blocks: editor.document, title: 'Plan' } });
    stream.end();
    await waitFor(() => expect(hook.result.current.loading).toBe(false));
  });

  it('an answer with escaped quotes and a heading and a list is inserted below the cursor as real blocks', async () => {
    const stream = controlledStream();
    brain.mockResolvedValue(new Response(stream.body));
    const { hook, editor, onAiApplied, setToolbar } = setup();
    act(() => hook.result.current.handleAction('writearticle'));
    await waitFor(() => expect(hook.result.current.loading).toBe(true));
    stream.send('data: "# The \\"plan\\"\\n"\ndata: "- first\\n- sec');
    stream.send('ond\\n"\n');
    stream.end();
    await waitFor(() => expect(hook.result.current.loading).toBe(false));
    expect(hook.result.current.streamingMessage).toBe('# The "plan"\n- first\n- second\n');
    act(() => hook.result.current.handleAction('insert'));
    expect(editor.insertBlocks).toHaveBeenCalledWith(
      [
        { type: 'heading', text: 'The "plan"' },
        { type: 'bulletListItem', text: 'first' },
        { type: 'bulletListItem', text: 'second' },
      ],
      editor.getTextCursorPosition().block,
      'after',
    );
    expect(onAiApplied).toHaveBeenCalledTimes(1);
    expect(setToolbar).toHaveBeenLastCalledWith('basic');
    expect(hook.result.current.streamingMessage).toBe('');
  });

  it('replace swaps the selected blocks for the answer', async () => {
    brain.mockResolvedValue(new Response('data: "Better"\n'));
    const editor = fakeEditor();
    editor.getSelection.mockReturnValue({ blocks: [{ id: 'b1', type: 'paragraph' }] });
    const { hook } = setup(editor);
    act(() => hook.result.current.handleAction('improve'));
    await waitFor(() => expect(hook.result.current.streamingMessage).toBe('Better'));
    await waitFor(() => expect(hook.result.current.loading).toBe(false));
    act(() => hook.result.current.handleAction('replace'));
    expect(editor.replaceBlocks).toHaveBeenCalledWith([{ id: 'b1', type: 'paragraph' }], [{ type: 'paragraph', text: 'Better' }]);
  });

  it('discarding while the answer streams stops it: nothing more is appended', async () => {
    const stream = controlledStream();
    brain.mockResolvedValue(new Response(stream.body));
    const { hook, setToolbar } = setup();
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    act(() => hook.result.current.handleAction('summarize'));
    await waitFor(() => expect(hook.result.current.loading).toBe(true));
    stream.send('data: "Half "\n');
    await waitFor(() => expect(hook.result.current.streamingMessage).toBe('Half '));
    act(() => hook.result.current.handleAction('discard'));
    expect(hook.result.current.streamingMessage).toBe('');
    expect(hook.result.current.loading).toBe(false);
    expect(setToolbar).toHaveBeenLastCalledWith('basic');
    // The request was made with an abort signal, which the discard fired and which cancelled the stream.
    expect(brain.mock.calls[0][1]?.aborted).toBe(true);
    await waitFor(() => expect(stream.state.cancelled).toBe(true));
    expect(hook.result.current.streamingMessage).toBe('');
    // An abort is silent.
    expect(errors).not.toHaveBeenCalled();
  });

  it('continue asks again with the answer so far', async () => {
    brain.mockResolvedValueOnce(new Response('data: "First part."\n'));
    const { hook } = setup();
    act(() => hook.result.current.handleAction('writereport'));
    await waitFor(() => expect(hook.result.current.streamingMessage).toBe('First part.'));
    await waitFor(() => expect(hook.result.current.loading).toBe(false));
    brain.mockResolvedValueOnce(new Response('data: "More."\n'));
    act(() => hook.result.current.handleAction('continue'));
    await waitFor(() => expect(brain).toHaveBeenCalledTimes(2));
    expect(brain.mock.calls[1][0]).toMatchObject({ action: 'continue', message: 'First part.' });
  });
});
