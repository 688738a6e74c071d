// A Markdown table's rule under its header row: | --- | :---: |
const MARKDOWN_TABLE_RULE = /^\s*\|?(\s*:?-+:?\s*\|)+\s*(:?-+:?)?\s*\|?\s*$/m;

/**
 * The text to paste instead when the clipboard holds a table: a message has no table, and its cells read as one run
 * of text once the table is gone, while the plain flavour keeps a line per row. None when there is no table (or no
 * plain flavour to use).
 */
export function pastedTableText(data: Pick<DataTransfer, 'getData'> | null | undefined): string | null {
  if (!data) return null;
  const plain = data.getData('text/plain');
  const html = `${data.getData('text/html')}${data.getData('blocknote/html')}`;
  const markdown = `${data.getData('text/markdown')}\n${plain}`;
  const table = /<table[\s>]/i.test(html) || MARKDOWN_TABLE_RULE.test(markdown);
  return table && plain.trim() ? plain : null;
}
