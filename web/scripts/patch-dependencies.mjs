// Mends faults in installed dependencies that their latest releases still have; runs after every install.
// Each mend names the exact text it replaces and stops the install when that text is gone (a new release:
// check whether the fault is fixed there, then drop or adjust the mend). A mend already in place is left alone.
import { readFileSync, writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";

const root = fileURLToPath(new URL("..", import.meta.url));

// frimousse subscribes its store's readers in an effect, after they first read the store. The store publishes on
// an animation frame; one that lands between the render and the effect (a busy machine) is never seen, and the
// emoji grid stays empty until the next change. The mended reader reads the store again once it has subscribed.
const FRIMOUSSE_SUBSCRIBE = [
  [
    "node_modules/frimousse/dist/index.js",
    "return Kt(()=>e.subscribe(()=>{let n=t(e.get());i(a=>o(a,n)?a:n)}),[e,t,o])",
    "return Kt(()=>{let s=()=>{let n=t(e.get());i(a=>o(a,n)?a:n)},u=e.subscribe(s);return s(),u},[e,t,o])",
  ],
  [
    "node_modules/frimousse/dist/index.cjs",
    "return _react.useEffect.call(void 0, ()=>e.subscribe(()=>{let n=t(e.get());i(a=>o(a,n)?a:n)}),[e,t,o])",
    "return _react.useEffect.call(void 0, ()=>{let s=()=>{let n=t(e.get());i(a=>o(a,n)?a:n)},u=e.subscribe(s);return s(),u},[e,t,o])",
  ],
];

// y-prosemirror applies every remote change by replacing the editor's whole document with one rebuilt from the
// shared type, so each keystroke of a collaborator costs the receiving editor work on every block (seconds in a
// long document). Unchanged children keep their node objects, so the changed range is found from both ends and
// replaced alone; where that narrow step would not give the same document, the whole one is replaced as before.
const narrowRemoteStep = (ns, end) => [
  `      let tr = this._tr.replace(
        0,
        this.prosemirrorView.state.doc.content.size,
        new ${ns}.Slice(${ns}.Fragment.from(fragmentContent), 0, 0)
      )${end}`,
  `      let tr = this._tr
      const content = ${ns}.Fragment.from(fragmentContent)
      const current = this.prosemirrorView.state.doc
      const start = current.content.findDiffStart(content)
      if (start !== null) {
        const next = current.copy(content)
        let narrowed = false
        try {
          let { a: endA, b: endB } = current.content.findDiffEnd(content)
          const overlap = start - Math.min(endA, endB)
          if (overlap > 0) { endA += overlap; endB += overlap }
          tr.replace(start, endA, next.slice(start, endB))
          narrowed = tr.doc.eq(next)
        } catch (_) {}
        if (!narrowed) tr = this._tr.replace(0, current.content.size, new ${ns}.Slice(content, 0, 0))
      }${end}`,
];

// Comparing a shared type with an editor node walks both down to every leaf, even where the binding already
// knows a child is unchanged (it maps to that very node). After any change each ancestor of the changed block is
// a new node, so the writer's own keystroke compared every block of the document. A mapped child counts as equal,
// as the binding already does for the document's direct children.
const MAPPED_CHILD_IS_EQUAL = [
  ["const equalYTypePNode = (ytype, pnode) => {", "const equalYTypePNode = (ytype, pnode, meta) => {"],
  [
    "        equalYTypePNode(ychild, normalizedContent[i])\n",
    "        (meta !== undefined && mappedIdentity(meta.mapping.get(ychild), normalizedContent[i])) ||\n        equalYTypePNode(ychild, normalizedContent[i], meta)\n",
  ],
  ["    } else if (!equalYTypePNode(leftY, leftP)) {", "    } else if (!equalYTypePNode(leftY, leftP, meta)) {"],
  ["    } else if (!equalYTypePNode(rightY, rightP)) {", "    } else if (!equalYTypePNode(rightY, rightP, meta)) {"],
  ["      if (equalYTypePNode(leftY, leftP)) {", "      if (equalYTypePNode(leftY, leftP, meta)) {"],
  ["      if (equalYTypePNode(rightY, rightP)) {", "      if (equalYTypePNode(rightY, rightP, meta)) {"],
];

// The writer's own keystroke: with one child left to update on each side (the document's single block group), the
// binding scored both sides' equality over every block only to update that same child.
const ONE_CHILD_LEFT = ["        if (updateLeft && updateRight) {", "        if (updateLeft && updateRight && (leftY !== rightY || leftP !== rightP)) {"];
// And the search for equal children from the right compared that same child again, over every block before the
// change, though the search from the left had just found it changed.
const RIGHT_STOPS_AT_LEFT = [
  "  for (; right + left < minCnt; right++) {",
  "  for (; right + left < minCnt && (yChildCnt - right - 1 !== left || pChildCnt - right - 1 !== left); right++) {",
];

// Noting a selection walks the shared document up to its anchor and again up to its head; a caret is one place, so
// one walk serves both (the binding notes the caret several times per keystroke: a long body paid for each walk).
const selectionNote = (end) => [
  `getRelativeSelection = (pmbinding, state) => ({
  type: /** @type {any} */ (state.selection).jsonID,
  anchor: absolutePositionToRelativePosition(
    state.selection.anchor,
    pmbinding.type,
    pmbinding.mapping
  ),
  head: absolutePositionToRelativePosition(
    state.selection.head,
    pmbinding.type,
    pmbinding.mapping
  )
})${end}`,
  `getRelativeSelection = (pmbinding, state) => {
  const anchor = absolutePositionToRelativePosition(state.selection.anchor, pmbinding.type, pmbinding.mapping)
  return {
    type: /** @type {any} */ (state.selection).jsonID,
    anchor,
    head: state.selection.head === state.selection.anchor ? anchor : absolutePositionToRelativePosition(state.selection.head, pmbinding.type, pmbinding.mapping)
  }
}${end}`,
];
const CARET_NOTE = [
  `          const head = absolutePositionToRelativePosition(
            selection.head,`,
  `          const head = selection.head === selection.anchor ? anchor : absolutePositionToRelativePosition(
            selection.head,`,
];

// After a change the editor looks for blocks that share an id among the blocks the change touched, searching the
// whole list once per block: a whole body replaced (the first render of a shared document) took quadratic time.
const DUPLICATE_IDS = [
  "node_modules/@blocknote/core/dist/getDefaultSlashMenuItems-DfDOr807.js",
  "function Ne(e) {\n\treturn Me(e.filter((t, n) => e.indexOf(t) !== n));\n}",
  "function Ne(e) {\n\tlet t = new Set();\n\treturn Me(e.filter((n) => t.has(n) || (t.add(n), !1)));\n}",
];

// Finding the child at a position walks a node's children from the first. A long body's blocks are resolved in order
// (a node view each while the body is drawn, the block's place after each change), so that was quadratic in the
// number of blocks. A long child list remembers where its last search ended and the next one at or past it starts
// there: the same answers, each child read about once per pass.
const PM_MODEL = "node_modules/prosemirror-model/dist/index.js";
const FIND_FROM_LAST = [
  [PM_MODEL, "\nclass Fragment {\n", "\nconst lastFound = new WeakMap();\nclass Fragment {\n"],
  [
    PM_MODEL,
    `        for (let i = 0, curPos = 0;; i++) {
            let cur = this.child(i), end = curPos + cur.nodeSize;
            if (end >= pos) {
                if (end == pos)`,
    `        let i = 0, curPos = 0, last = this.content.length > 32 ? lastFound.get(this) : undefined;
        if (last && last.pos <= pos) ({ index: i, pos: curPos } = last);
        for (;; i++) {
            let cur = this.child(i), end = curPos + cur.nodeSize;
            if (end >= pos) {
                if (this.content.length > 32) lastFound.set(this, { index: i, pos: curPos });
                if (end == pos)`,
  ],
];

const Y_MODULE = "node_modules/y-prosemirror/src/plugins/sync-plugin.js";
const Y_BUNDLE = "node_modules/y-prosemirror/dist/y-prosemirror.cjs";
const Y_CURSOR = "node_modules/y-prosemirror/src/plugins/cursor-plugin.js";
const Y_PROSEMIRROR = [
  [Y_MODULE, ...narrowRemoteStep("PModel", "")],
  [Y_BUNDLE, ...narrowRemoteStep("PModel__namespace", ";")],
  ...[Y_MODULE, Y_BUNDLE].flatMap((file) => MAPPED_CHILD_IS_EQUAL.map((mend) => [file, ...mend])),
  [Y_MODULE, ...ONE_CHILD_LEFT],
  [Y_BUNDLE, ...ONE_CHILD_LEFT],
  [Y_MODULE, ...RIGHT_STOPS_AT_LEFT],
  [Y_BUNDLE, ...RIGHT_STOPS_AT_LEFT],
  [Y_MODULE, ...selectionNote("")],
  [Y_BUNDLE, ...selectionNote(";")],
  [Y_CURSOR, ...CARET_NOTE],
  [Y_BUNDLE, ...CARET_NOTE],
];

for (const [file, from, to] of [...FRIMOUSSE_SUBSCRIBE, ...Y_PROSEMIRROR, DUPLICATE_IDS, ...FIND_FROM_LAST]) {
  const path = root + file;
  const text = readFileSync(path, "utf8");
  if (text.includes(to)) continue;
  if (!text.includes(from)) throw new Error(`patch-dependencies: ${file} no longer has the text this mend replaces`);
  writeFileSync(path, text.replace(from, to));
}
