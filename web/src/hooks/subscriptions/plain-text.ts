type Inline = { type?: string; text?: string; props?: { label?: string }; content?: unknown };
type Block = { content?: unknown; children?: Block[] };

function inlineText(content: unknown): string {
  if (typeof content === "string") return content;
  if (!Array.isArray(content)) return "";
  return (content as Inline[])
    .map((item) => {
      if (typeof item?.text === "string") return item.text;
      if (item?.props?.label) return `@${item.props.label}`;
      return inlineText(item?.content);
    })
    .join("");
}

function blocksText(blocks: Block[]): string[] {
  return blocks.flatMap((block) => [inlineText(block?.content), ...blocksText(Array.isArray(block?.children) ? block.children : [])]);
}

/** A message body (block-editor JSON) as plain text; a body that is not JSON is returned as it is. */
export function blocknoteToPlainText(body: string | null | undefined): string {
  if (!body) return "";
  try {
    const parsed: unknown = JSON.parse(body);
    if (!Array.isArray(parsed)) return typeof parsed === "string" ? parsed : body;
    return blocksText(parsed as Block[]).filter((line) => line !== "").join("\n");
  } catch {
    return body;
  }
}
