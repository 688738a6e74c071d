/** Markdown as plain words: pictures go, links keep their text, emphasis, code marks, headings, bullets and quotes go. */
export function stripMarkdown(markdown: string | null | undefined): string {
  return (markdown ?? '')
    .replace(/!\[[^\]]*\]\([^)]*\)/g, '')
    .replace(/\[([^\]]*)\]\([^)]*\)/g, '$1')
    .replace(/\*\*(.+?)\*\*/g, '$1')
    .replace(/__(.+?)__/g, '$1')
    .replace(/\*(.+?)\*/g, '$1')
    // Underscores inside words (snake_case names) are not emphasis.
    .replace(/(?<![\p{L}\p{N}_])_(.+?)_(?![\p{L}\p{N}_])/gu, '$1')
    .replace(/```[^\n`]*\n([\s\S]*?)```/g, '$1')
    .replace(/`([^`\n]+)`/g, '$1')
    .replace(/^#+\s/gm, '')
    .replace(/^[ \t]*[-+*][ \t]+/gm, '')
    .replace(/^[ \t]*\d+\.[ \t]+/gm, '')
    .replace(/^[ \t]*>[ \t]?/gm, '');
}
