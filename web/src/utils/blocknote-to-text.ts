type Inline = { type?: string; text?: string; href?: string; props?: { label?: string }; content?: unknown };
type Block = { content?: unknown; children?: unknown };

function inlineText(items: Inline[]): string {
  return items
    .map((item) => {
      if (item?.type === 'text' || (item?.type === undefined && typeof item?.text === 'string')) return item.text ?? '';
      if (item?.type === 'mention') return `@${item.props?.label ?? ''}`;
      if (item?.type === 'link') {
        const first = Array.isArray(item.content) ? (item.content as Inline[]).find((c) => typeof c?.text === 'string') : undefined;
        return first?.text || item.href || '';
      }
      return '';
    })
    .join('');
}

/** Each block with inline content gives a line; nested blocks follow their parent. */
function blockLines(blocks: Block[]): string[] {
  return blocks.flatMap((block) => [
    ...(Array.isArray(block?.content) ? [inlineText(block.content as Inline[])] : []),
    ...(Array.isArray(block?.children) ? blockLines(block.children as Block[]) : []),
  ]);
}

/**
 * A message body as plain text: a block list gives its text, mentions as "@label" and links as their text; a body
 * that is not a block list (an older plain-text message) is returned as it is.
 */
export function blocknoteToPlainText(body: string | null | undefined): string {
  if (!body) return '';
  let parsed: unknown;
  try {
    parsed = JSON.parse(body);
  } catch {
    return body;
  }
  if (!Array.isArray(parsed)) return body;
  return blockLines(parsed as Block[]).join('\n').trim() || body;
}
