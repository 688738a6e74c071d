import { Children, isValidElement, useMemo, type ReactNode } from 'react';
import ReactMarkdown, { type Components } from 'react-markdown';
import remarkBreaks from 'remark-breaks';
import remarkGfm from 'remark-gfm';
import { MARKDOWN_PROSE_CLASSES } from '../../../utils/constants';
import { AiImage } from './components/AiImage';
import { MediaCarousel } from './components/MediaCarousel';
import { SmartLink } from './components/SmartLink';
import { extractMediaUrls } from './utils/media';

// The assistant writes a line break where it means one, so a single break is kept on screen.
const REMARK = [remarkGfm, remarkBreaks];

/** A paragraph of images only (and blank text) is drawn without its wrapper. */
function onlyImages(children: ReactNode): boolean {
  const parts = Children.toArray(children);
  return (
    parts.length > 0 &&
    parts.every((c) => (typeof c === 'string' ? !c.trim() : isValidElement(c) && (c.props as { node?: { tagName?: string } }).node?.tagName === 'img'))
  );
}

/**
 * Markdown written by the assistant or the server, with the GitHub extensions, single line breaks kept, and without
 * raw HTML (tags show as text). Links become workspace links, images get their actions, and two or more images become a carousel.
 */
export function MarkdownEnhanced({ markdown, className = MARKDOWN_PROSE_CLASSES, compact = false }: { markdown: string; className?: string; compact?: boolean }) {
  const media = useMemo(() => extractMediaUrls(markdown), [markdown]);
  const carousel = media.length >= 2;

  const components = useMemo<Components>(
    () => ({
      a: ({ href, children }) => <SmartLink href={href}>{children}</SmartLink>,
      img: ({ src, alt }) => {
        const source = typeof src === 'string' ? src.trim() : '';
        if (carousel || !source) return null;
        return <AiImage src={source} alt={alt ?? ''} compact={compact} />;
      },
      p: ({ children }) => (onlyImages(children) ? <>{children}</> : <p>{children}</p>),
    }),
    [carousel, compact],
  );

  return (
    <div data-testid="markdown" className={className}>
      {carousel && <MediaCarousel items={media} />}
      <ReactMarkdown remarkPlugins={REMARK} components={components}>
        {markdown}
      </ReactMarkdown>
    </div>
  );
}

export default MarkdownEnhanced;
