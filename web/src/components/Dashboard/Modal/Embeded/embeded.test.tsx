import { afterEach, describe, expect, it, vi } from 'vitest';
import { render, screen } from '@testing-library/react';
import { ThemeProvider } from '../../../../vestrel';
import Embeded, { figmaEmbedSrc } from './index';

describe('Figma viewer', () => {
  afterEach(() => vi.unstubAllEnvs());

  it('hands the Figma address whole to the embed endpoint, its "?" and "&" encoded as one query value', () => {
    const figma = 'https://www.figma.com/file/abcdefghijklmnopqrstuv/Board?node-id=1-2&t=x y#frame';
    render(
      <ThemeProvider>
        <Embeded file={figma} />
      </ThemeProvider>,
    );
    const src = screen.getByTestId('figma-frame').getAttribute('src')!;
    expect(src.startsWith('https://www.figma.com/embed?')).toBe(true);
    expect(src).not.toContain('node-id=1-2&t=');
    const query = new URL(src).searchParams;
    expect([...query.keys()]).toEqual(['embed_host', 'url']);
    expect(query.get('url')).toBe(figma);
    expect(query.get('embed_host')).toBe('tessarune');
    expect(screen.getByTestId('figma-frame')).toHaveAttribute('allowfullscreen');
  });

  it('takes the endpoint and the host name from the build settings', () => {
    vi.stubEnv('VITE_FIGMA_EMBED_URL', 'https://viewer.example.test/embed?v=2');
    vi.stubEnv('VITE_FIGMA_EMBED_HOST', 'acme');
    const src = new URL(figmaEmbedSrc('https://www.figma.com/proto/abcdefghijklmnopqrstuv?a=1&b=2'));
    expect(src.origin + src.pathname).toBe('https://viewer.example.test/embed');
    expect(Object.fromEntries(src.searchParams)).toEqual({ v: '2', embed_host: 'acme', url: 'https://www.figma.com/proto/abcdefghijklmnopqrstuv?a=1&b=2' });
  });
});
