import { act, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useEditText } from './use-edit-text';

function Row({ onSave, onRowClick }: { onSave: (text: string) => void; onRowClick: () => void }) {
  const { isEditing, enableTextEditing } = useEditText({ id: 'text-navigation-1', onSave });
  return (
    <div>
      <div data-testid="row" onClick={onRowClick} onMouseDown={onRowClick} onKeyDown={(e) => e.key.startsWith('Arrow') && onRowClick()}>
        <span id="text-navigation-1">Old name</span>
      </div>
      <button type="button" onClick={enableTextEditing}>
        rename
      </button>
      <output data-testid="state">{isEditing ? 'editing' : 'reading'}</output>
      <input data-testid="elsewhere" />
    </div>
  );
}

function setup() {
  const onSave = vi.fn();
  const onRowClick = vi.fn();
  const view = render(<Row onSave={onSave} onRowClick={onRowClick} />);
  const name = document.getElementById('text-navigation-1')!;
  const start = async () => {
    fireEvent.click(view.getByText('rename'));
    await act(async () => vi.advanceTimersByTimeAsync(30));
  };
  return { ...view, name, onSave, onRowClick, start };
}

beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'Date'] }));
afterEach(() => vi.useRealTimers());

describe('useEditText', () => {
  it('makes the name editable, focused and selected, and keeps the row from seeing its clicks', async () => {
    const { name, start, getByTestId, onRowClick } = setup();
    await start();
    expect(getByTestId('state')).toHaveTextContent('editing');
    expect(name.contentEditable).toBe('true');
    expect(name.style.outline).toMatch(/^1px solid (#0fc8ef|rgb\(15, 200, 239\))$/);
    expect(document.activeElement).toBe(name);
    expect(window.getSelection()?.toString()).toBe('Old name');
    fireEvent.mouseDown(name);
    fireEvent.click(name);
    fireEvent.keyDown(name, { key: 'ArrowRight' });
    expect(onRowClick).not.toHaveBeenCalled();
  });

  it('Enter saves the text without trailing line breaks and restores the reading look', async () => {
    const { name, start, onSave, getByTestId } = setup();
    await start();
    name.textContent = 'New name\n\n';
    fireEvent.keyDown(name, { key: 'Enter' });
    expect(onSave).toHaveBeenCalledExactlyOnceWith('New name');
    expect(getByTestId('state')).toHaveTextContent('reading');
    expect(name.contentEditable).toBe('false');
    expect(name.style.outlineStyle).toBe('none');
    expect(name.hasAttribute('tabindex')).toBe(false);
  });

  it.each([
    ['Escape on the field', (name: HTMLElement) => fireEvent.keyDown(name, { key: 'Escape' })],
    ['Escape elsewhere', () => fireEvent.keyDown(document.body, { key: 'Escape' })],
  ])('%s cancels without saving', async (_label, press) => {
    const { name, start, onSave, getByTestId } = setup();
    await start();
    name.textContent = 'Changed';
    press(name);
    expect(onSave).not.toHaveBeenCalled();
    expect(getByTestId('state')).toHaveTextContent('reading');
    expect(name.contentEditable).toBe('false');
  });

  it('Shift+Enter and keys during composition do not save', async () => {
    const { name, start, onSave } = setup();
    await start();
    fireEvent.keyDown(name, { key: 'Enter', shiftKey: true });
    fireEvent.keyDown(name, { key: 'Enter', isComposing: true });
    expect(onSave).not.toHaveBeenCalled();
  });

  it('a press elsewhere within 120 ms of starting does not save; later it does', async () => {
    const { start, onSave, getByTestId } = setup();
    await start();
    fireEvent.mouseDown(getByTestId('elsewhere'));
    expect(onSave).not.toHaveBeenCalled();
    await act(async () => vi.advanceTimersByTimeAsync(150));
    fireEvent.mouseDown(getByTestId('elsewhere'));
    expect(onSave).toHaveBeenCalledExactlyOnceWith('Old name');
  });

  it('leaving the field saves only once the start click is over', async () => {
    const { name, start, onSave, getByTestId } = setup();
    await start();
    fireEvent.blur(name);
    expect(onSave).not.toHaveBeenCalled();
    expect(getByTestId('state')).toHaveTextContent('editing');
    await act(async () => vi.advanceTimersByTimeAsync(150));
    name.textContent = 'Renamed';
    fireEvent.blur(name);
    expect(onSave).toHaveBeenCalledExactlyOnceWith('Renamed');
    expect(getByTestId('state')).toHaveTextContent('reading');
  });

  it('outlives the menu that started it while the name stays on the page; a name taken off the page ends it', async () => {
    const onSave = vi.fn();
    function Entries() {
      const { enableTextEditing } = useEditText({ id: 'text-navigation-2', onSave });
      return (
        <button type="button" onClick={enableTextEditing}>
          rename
        </button>
      );
    }
    function List({ menuOpen, shown }: { menuOpen: boolean; shown: boolean }) {
      return (
        <div>
          {shown && <span id="text-navigation-2">Old</span>}
          {menuOpen && <Entries />}
        </div>
      );
    }
    const view = render(<List menuOpen shown />);
    fireEvent.click(view.getByText('rename'));
    await act(async () => vi.advanceTimersByTimeAsync(30));
    // The menu closes as its entry is chosen.
    view.rerender(<List menuOpen={false} shown />);
    const name = document.getElementById('text-navigation-2')!;
    expect(name.contentEditable).toBe('true');
    name.textContent = 'New';
    fireEvent.keyDown(name, { key: 'Enter' });
    expect(onSave).toHaveBeenCalledExactlyOnceWith('New');
    expect(name.contentEditable).toBe('false');

    view.rerender(<List menuOpen shown />);
    fireEvent.click(view.getByText('rename'));
    await act(async () => vi.advanceTimersByTimeAsync(30));
    view.rerender(<List menuOpen={false} shown={false} />);
    fireEvent.keyDown(document, { key: 'Enter' });
    expect(onSave).toHaveBeenCalledTimes(1);
  });
});
