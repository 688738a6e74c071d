import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { FileView } from './FileView';

const downloadFiles = vi.fn();
vi.mock('../../../../hooks/files/use-file-download', () => ({ useFileDownload: () => ({ downloadFiles }) }));

describe('a video in the gallery', () => {
  it('plays; where this engine cannot play it, says so and offers the download instead of a black box', () => {
    const file = { id: 'f1', name: 'story_2026-12-14T09:30:00.webm', type: 'video/webm', url: 'https://store.test/s/story.webm', size: 42_000 };
    const { container } = render(<FileView file={file as never} />);
    const video = container.querySelector('video')!;
    expect(video.getAttribute('src')).toBe(file.url);
    expect(screen.queryByTestId('file-placeholder')).toBeNull();

    fireEvent.error(video);
    expect(container.querySelector('video')).toBeNull();
    expect(screen.getByTestId('file-placeholder')).toHaveTextContent('This video cannot be played here. Download it to watch it.');
    fireEvent.click(screen.getByRole('button', { name: 'Download File' }));
    expect(downloadFiles).toHaveBeenCalledWith([file]);
  });
});
