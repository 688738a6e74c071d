import { describe, expect, it, vi } from 'vitest';
import { fireEvent, render, screen } from '@testing-library/react';

const openWindow = vi.hoisted(() => vi.fn());
vi.mock('../../../../../utils/helpers/open-window', () => ({ openWindow }));

import { previewAddress, SafeLink } from './GithubSection';

describe('resource links', () => {
  it.each(['javascript:alert(1)', 'JavaScript:alert(1)', 'data:text/html,<b>x</b>', 'ftp://files.example.test/a', 'file:///etc/passwd', 'not a url'])(
    '%s is shown as text only',
    (url) => {
      render(<SafeLink url={url}>the link</SafeLink>);
      expect(screen.getByText('the link').closest('a')).toBeNull();
    },
  );

  it.each(['https://github.com/tessarune/web/pull/42', 'http://intranet.example.test/page'])('%s opens in a window of its own, without a handle on this page', (url) => {
    openWindow.mockClear();
    render(<SafeLink url={url}>the link</SafeLink>);
    const link = screen.getByText('the link').closest('a')!;
    expect(link.getAttribute('href')).toBe(url);
    expect(link.getAttribute('rel')).toContain('noopener');
    expect(link.getAttribute('target')).toBe('_blank');
    // Through the helper that sends it to the system in the desktop program.
    expect(fireEvent.click(link)).toBe(false);
    expect(openWindow).toHaveBeenCalledWith({ url });
  });

  it('takes a preview address from the metadata only when it is a web address', () => {
    expect(previewAddress({ metadata: { previewUrl: 'https://preview.example.test' } })).toBe('https://preview.example.test');
    expect(previewAddress({ metadata: { vercelPreviewUrl: 'javascript:alert(1)' } })).toBeNull();
    expect(previewAddress({ metadata: null })).toBeNull();
  });
});
