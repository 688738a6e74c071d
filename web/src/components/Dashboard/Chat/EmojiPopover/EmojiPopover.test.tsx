import { beforeAll, describe, expect, it, vi } from 'vitest';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { EmojiPopover, type PickedEmoji } from '.';

beforeAll(() => {
  // jsdom measures nothing; the picker only needs the observer to exist.
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  } as unknown as typeof ResizeObserver;
});

const open = () => fireEvent.click(screen.getByRole('button', { name: 'Emoji' }));

describe('EmojiPopover', () => {
  it('closes and hands over the chosen emoji', async () => {
    const picked: PickedEmoji[] = [];
    render(<EmojiPopover handleEmoji={(e) => picked.push(e)} />);
    open();
    fireEvent.change(await screen.findByRole('searchbox'), { target: { value: 'thumbs up' } });
    fireEvent.click(await screen.findByRole('gridcell', { name: 'Thumbs up' }));
    expect(picked).toEqual([{ native: '👍', unified: '👍', id: 'thumbs_up', shortcodes: ':thumbs_up:', keywords: ['thumbs', 'up'] }]);
    await waitFor(() => expect(screen.queryByTestId('emoji-picker')).toBeNull());
  });

  it('narrows the grid to the search and says when nothing matches', async () => {
    render(<EmojiPopover handleEmoji={() => {}} />);
    open();
    const search = await screen.findByRole('searchbox');
    fireEvent.change(search, { target: { value: 'astronaut' } });
    expect(await screen.findByRole('gridcell', { name: 'Woman astronaut' })).toHaveTextContent('👩‍🚀');
    expect(screen.queryByRole('gridcell', { name: 'Thumbs up' })).toBeNull();
    fireEvent.change(search, { target: { value: 'zzqx' } });
    expect(await screen.findByText('No emoji found.')).toBeVisible();
    expect(screen.queryAllByRole('gridcell')).toHaveLength(0);
  });

  it('shows the given emoji on its button and offers removal', async () => {
    const remove = vi.fn();
    render(<EmojiPopover handleEmoji={() => {}} emoji="🚀" remove={remove} />);
    expect(screen.getByRole('button', { name: 'Emoji' })).toHaveTextContent('🚀');
    open();
    fireEvent.click(await screen.findByRole('button', { name: 'Remove' }));
    expect(remove).toHaveBeenCalledOnce();
    await waitFor(() => expect(screen.queryByRole('searchbox')).toBeNull());
  });

  it('follows the open state its caller keeps and reports every change', async () => {
    const changes: boolean[] = [];
    function Host() {
      const [open, setOpen] = useState(true);
      return (
        <EmojiPopover handleEmoji={() => {}} open={open} onOpenChange={(o) => { changes.push(o); setOpen(o); }}>
          <button type="button">Icon</button>
        </EmojiPopover>
      );
    }
    render(<Host />);
    fireEvent.change(await screen.findByRole('searchbox'), { target: { value: 'red heart' } });
    fireEvent.click(await screen.findByRole('gridcell', { name: 'Red heart' }));
    await waitFor(() => expect(screen.queryByRole('searchbox')).toBeNull());
    expect(changes).toEqual([false]);
  });
});
