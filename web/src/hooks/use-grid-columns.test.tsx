import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { gridColumns, useGridColumns } from './use-grid-columns';

let width = 0;
let resize: (() => void) | null = null;

function Grid({ enabled }: { enabled?: boolean }) {
  const { ref, columns } = useGridColumns(enabled);
  return (
    <div ref={ref} data-testid="grid">
      {columns}
    </div>
  );
}

beforeEach(() => {
  resize = null;
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(() => ({ width }) as DOMRect);
  vi.stubGlobal(
    'ResizeObserver',
    class {
      constructor(cb: () => void) {
        resize = cb;
      }
      observe() {}
      disconnect() {
        resize = null;
      }
    },
  );
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe('useGridColumns', () => {
  it.each([
    [1040, 4],
    [1028, 4],
    [1027, 3],
    [200, 1],
    [0, 1],
    [284, 1],
    [536, 2],
  ])('%i px wide gives %i columns', (w, expected) => {
    expect(gridColumns(w)).toBe(expected);
    width = w;
    render(<Grid />);
    expect(screen.getByTestId('grid')).toHaveTextContent(String(expected));
  });

  it('follows resizes of the element', () => {
    width = 1040;
    render(<Grid />);
    width = 1100;
    act(() => resize!());
    expect(screen.getByTestId('grid')).toHaveTextContent('4');
    width = 600;
    act(() => resize!());
    expect(screen.getByTestId('grid')).toHaveTextContent('2');
  });

  it('disabled: no measuring, three columns', () => {
    width = 200;
    render(<Grid enabled={false} />);
    expect(screen.getByTestId('grid')).toHaveTextContent('3');
    expect(resize).toBeNull();
  });
});
