import * as Y from "yjs";

// A body's blocks as the block editor's JSON (what a doc's `description` holds), read from the room's CRDT document:
// the fragment "document-store" holds a block group of block containers, each with its content node and, for nested
// blocks, a block group of its own.

export type Inline =
  | { type: "text"; text: string; styles: Record<string, string | boolean> }
  | { type: "link"; href: string; content: Inline[] }
  | { type: string; props: Record<string, unknown> };
export type Block = { id: string; type: string; props: Record<string, unknown>; content?: unknown; children: Block[] };

/** Blocks without inline content: their JSON has no `content`. */
const NO_CONTENT = new Set(["image", "video", "audio", "file", "pageBreak"]);
const GROUP = "blockGroup";

type Node = Y.XmlElement | Y.XmlText;
const elements = (n: Y.XmlElement | Y.XmlFragment) => n.toArray().filter((c): c is Y.XmlElement => c instanceof Y.XmlElement);

/** A mark's name without the suffix the CRDT binding adds to marks that may overlap. */
const markName = (key: string) => key.split("--")[0];

type Run = { type: "text"; text: string; styles: Record<string, string | boolean> };
const sameStyles = (a: Run["styles"], b: Run["styles"]) => JSON.stringify(Object.entries(a).sort()) === JSON.stringify(Object.entries(b).sort());

/** Attributes with a value; the binding leaves unset ones undefined. */
const attributes = (n: Y.XmlElement): Record<string, unknown> =>
  Object.fromEntries(Object.entries(n.getAttributes()).filter(([, v]) => v !== undefined && v !== null));

/**
 * Text runs and inline nodes of a content node, as the editor reads them: runs of equal styles joined, a link's runs
 * grouped under it, and a line break added to the run before it.
 */
function inline(nodes: Node[]): Inline[] {
  const out: Inline[] = [];
  /** The run new text of these styles (and link) would join, if any. */
  const open = (styles: Run["styles"], href: string | null): Run | undefined => {
    const last = out[out.length - 1];
    const run = href === null ? last : last?.type === "link" && "href" in last && last.href === href ? last.content[last.content.length - 1] : undefined;
    return run?.type === "text" && "styles" in run && sameStyles(run.styles, styles) ? run : undefined;
  };
  const text = (t: string, marks: Record<string, any> = {}) => {
    const styles: Run["styles"] = {};
    let href: string | null = null;
    for (const [key, value] of Object.entries(marks)) {
      const name = markName(key);
      if (name === "link") href = String(value?.href ?? "");
      else styles[name] = value && typeof value === "object" && "stringValue" in value ? String(value.stringValue) : true;
    }
    const joined = open(styles, href);
    if (joined) return void (joined.text += t);
    const run: Run = { type: "text", text: t, styles };
    const last = out[out.length - 1];
    if (href === null) out.push(run);
    else if (last?.type === "link" && "href" in last && last.href === href) last.content.push(run);
    else out.push({ type: "link", href, content: [run] });
  };
  const lineBreak = () => {
    const last = out[out.length - 1];
    const run = last?.type === "link" && "content" in last ? last.content[last.content.length - 1] : last;
    if (run?.type === "text" && "text" in run) run.text += "\n";
    else out.push({ type: "text", text: "\n", styles: {} });
  };
  for (const n of nodes) {
    if (n instanceof Y.XmlText) {
      for (const d of n.toDelta() as { insert: unknown; attributes?: Record<string, unknown> }[]) {
        if (typeof d.insert === "string" && d.insert) text(d.insert, d.attributes);
      }
    } else if (n.nodeName === "hardBreak") lineBreak();
    else out.push({ type: n.nodeName, props: attributes(n) });
  }
  return out;
}

function table(node: Y.XmlElement) {
  const rows = elements(node).filter((r) => r.nodeName === "tableRow");
  const cells = (row: Y.XmlElement) => elements(row).filter((c) => c.nodeName === "tableCell" || c.nodeName === "tableHeader");
  const header = (c: Y.XmlElement | undefined) => c?.nodeName === "tableHeader";
  const headerRows = rows.findIndex((r) => !cells(r).every(header));
  const width = rows[0] ? cells(rows[0]).length : 0;
  const headerCols = [...Array(width).keys()].findIndex((i) => !rows.every((r) => header(cells(r)[i])));
  const leading = (n: number, all: number) => (n === -1 ? all : n);
  return {
    type: "tableContent",
    columnWidths: rows[0] ? cells(rows[0]).map((c) => (c.getAttribute("colwidth") as unknown as number[] | null)?.[0] ?? null) : [],
    ...(leading(headerRows, rows.length) ? { headerRows: leading(headerRows, rows.length) } : {}),
    ...(leading(headerCols, width) ? { headerCols: leading(headerCols, width) } : {}),
    rows: rows.map((r) => ({
      cells: cells(r).map((c) => {
        const { colwidth: _c, ...props } = attributes(c);
        return { type: "tableCell", props, content: elements(c).flatMap((p) => inline(p.toArray() as Node[])) };
      }),
    })),
  };
}

function block(container: Y.XmlElement): Block | null {
  const [content, ...rest] = elements(container);
  if (!content) return null;
  const type = content.nodeName;
  const { id, ...outer } = attributes(container);
  const b: Block = { id: String(id ?? ""), type, props: { ...outer, ...attributes(content) }, children: [] };
  if (type === "table") b.content = table(content);
  else if (!NO_CONTENT.has(type)) b.content = inline(content.toArray() as Node[]);
  b.children = rest.filter((g) => g.nodeName === GROUP).flatMap(blocksOf);
  return b;
}

function blocksOf(group: Y.XmlElement | Y.XmlFragment): Block[] {
  return elements(group).flatMap((n) => (n.nodeName === GROUP ? blocksOf(n) : n.nodeName === "blockContainer" ? [block(n)].filter((b): b is Block => !!b) : []));
}

/** The blocks of the document's body. */
export function bodyBlocks(doc: Y.Doc): Block[] {
  return blocksOf(doc.getXmlFragment("document-store"));
}
