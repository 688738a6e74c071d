import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, fireEvent, render, screen } from '@testing-library/react';
import '../../utils/i18n';
import { DragDropZone, INVALID_DROP_MS } from './DragDropZone';

const files = (...names: string[]) => names.map((n) => new File(['x'], n, { type: n.endsWith('.png') ? 'image/png' : 'text/plain' }));
const transfer = (list: File[]) => ({ dataTransfer: { types: ['Files'], files: list } });

describe('the drop zone', () => {
  afterEach(() => vi.useRealTimers());

  it('shows its overlay while desktop files hover, steady over children, and hands the files over on drop', () => {
    const onDrop = vi.fn();
    render(
      <DragDropZone onDrop={onDrop} accept="image/*">
        <p>child</p>
      </DragDropZone>,
    );
    const zone = screen.getByTestId('drop-zone');
    fireEvent.dragEnter(zone, transfer([]));
    fireEvent.dragEnter(screen.getByText('child'), transfer([]));
    fireEvent.dragLeave(screen.getByText('child'), transfer([]));
    expect(screen.getByTestId('drop-indicator')).toHaveTextContent('Drop files hereAccepted: image/*');
    const dropped = files('a.png', 'b.png');
    fireEvent.drop(zone, transfer(dropped));
    expect(onDrop).toHaveBeenCalledWith(dropped);
    expect(screen.queryByTestId('drop-indicator')).toBeNull();
  });

  it('two files where one is allowed: "Invalid file type" for two seconds and nothing else', () => {
    vi.useFakeTimers();
    const onDrop = vi.fn();
    render(<DragDropZone onDrop={onDrop} multiple={false} />);
    fireEvent.drop(screen.getByTestId('drop-zone'), transfer(files('a.png', 'b.png')));
    expect(onDrop).not.toHaveBeenCalled();
    expect(screen.getByTestId('drop-indicator')).toHaveTextContent('Invalid file type');
    act(() => void vi.advanceTimersByTime(INVALID_DROP_MS - 1));
    expect(screen.getByTestId('drop-indicator')).toBeInTheDocument();
    act(() => void vi.advanceTimersByTime(1));
    expect(screen.queryByTestId('drop-indicator')).toBeNull();
  });

  it('the app\'s own dragged items pass through without the overlay', () => {
    render(<DragDropZone onDrop={vi.fn()} />);
    fireEvent.dragEnter(screen.getByTestId('drop-zone'), { dataTransfer: { types: ['ids'], files: [] } });
    expect(screen.queryByTestId('drop-indicator')).toBeNull();
  });
});
