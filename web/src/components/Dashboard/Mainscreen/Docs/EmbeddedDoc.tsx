import { EMBED_SANDBOX } from '../../../../hooks/docs/use-doc-utils';

/** An embedded doc: the page it names, filling the area. */
export function EmbeddedDoc({ url }: { url: string }) {
  return (
    <iframe
      data-testid="embedded-doc"
      title="Embedded document"
      src={url}
      className="h-full w-full border-0"
      allow="clipboard-write"
      allowFullScreen
      sandbox={EMBED_SANDBOX}
    />
  );
}

export default EmbeddedDoc;
