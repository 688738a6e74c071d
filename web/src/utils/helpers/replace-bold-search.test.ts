import { describe, expect, it } from "vitest";
import { replaceBold } from "./replace-bold-search";

/** What a page shows for the markup. */
function parse(markup: string) {
  const template = document.createElement("template");
  template.innerHTML = markup;
  const tags = [...template.content.querySelectorAll("*")].map((el) => el.tagName);
  return { text: template.content.textContent, bold: [...template.content.querySelectorAll("b")].map((b) => b.textContent), tags };
}

/** Marks whole, paired and never nested; every ampersand begins a whole reference; no other markup. */
function isWhole(markup: string): boolean {
  const tags = markup.match(/<\/?b>/g) ?? [];
  const paired = tags.every((tag, i) => tag === (i % 2 ? "</b>" : "<b>")) && tags.length % 2 === 0;
  const rest = markup.replace(/<\/?b>/g, "");
  return paired && !/[<>]/.test(rest) && !/&(?!(amp|lt|gt|quot|#39);)/.test(rest) && !/<b><\/b>/.test(markup);
}

describe("replaceBold", () => {
  it.each([
    { name: "a prefix inside a word", text: "Weekly report", search: "rep", html: "Weekly <b>rep</b>ort" },
    { name: "every occurrence, any case", text: "Rep rep REP", search: "rep", html: "<b>Rep</b> <b>rep</b> <b>REP</b>" },
    { name: "two words, never a mark inside a mark", text: "a b", search: "a b", html: "<b>a</b> <b>b</b>" },
    { name: "the word typed first wins at one position", text: "report", search: "re report", html: "<b>re</b>port" },
    { name: "a longer word typed first wins", text: "report", search: "report re", html: "<b>report</b>" },
    { name: "matches do not overlap", text: "aaa", search: "aa", html: "<b>aa</b>a" },
    { name: "pattern characters are taken literally", text: "f(x)", search: "(", html: "f<b>(</b>x)" },
    { name: "a dot is only a dot", text: "a.b axb", search: ".", html: "a<b>.</b>b axb" },
    { name: "single spaces split words, empty parts dropped", text: "one two", search: " one  two ", html: "<b>one</b> <b>two</b>" },
    { name: "markup characters are text", text: `<img src=x onerror="alert('x')">`, search: "", html: "&lt;img src=x onerror=&quot;alert(&#39;x&#39;)&quot;&gt;" },
    { name: "a matched tag name stays text", text: "<script>", search: "script", html: "&lt;<b>script</b>&gt;" },
    { name: "an ampersand is escaped inside a mark", text: "R&D", search: "r&d", html: "<b>R&amp;D</b>" },
    { name: "no text", text: null, search: "x", html: "" },
  ])("$name", ({ text, search, html }) => {
    expect(replaceBold(text, search)).toBe(html);
  });

  it("shows markup in the text as text, never as elements", () => {
    const title = `<b>not bold</b><img src=x onerror="alert(1)">`;
    const shown = parse(replaceBold(title, "bold"));
    expect(shown.text).toBe(title);
    expect(shown.tags).toEqual(["B"]);
    expect(shown.bold).toEqual(["bold"]);
  });

  it("returns markup of 80 characters whole and cuts 81 without a search to 77 and an ellipsis", () => {
    expect(replaceBold("x".repeat(80), "")).toBe("x".repeat(80));
    expect(replaceBold("x".repeat(81), "")).toBe(`${"x".repeat(77)}...`);
  });

  it("centres the excerpt on the first mark", () => {
    const text = `${"a".repeat(100)} needle ${"z".repeat(100)}`;
    // The mark starts at 101: the excerpt runs from 63 to 140 of the markup.
    expect(replaceBold(text, "needle")).toBe(`...${"a".repeat(37)} <b>needle</b> ${"z".repeat(25)}...`);
  });

  it("keeps the end of the text when the mark is near it", () => {
    const text = `${"a".repeat(100)} needle`;
    const html = replaceBold(text, "needle");
    expect(html.startsWith("...")).toBe(true);
    expect(html.endsWith("<b>needle</b>")).toBe(true);
    expect(html.length - 3).toBe(77);
  });

  it.each([
    { name: "a reference at the start of the excerpt", text: `${"a".repeat(10)}${"&".repeat(10)} needle${"z".repeat(100)}` },
    { name: "a reference at the end of the excerpt", text: `needle ${"a".repeat(61)}<<<<<<${"z".repeat(20)}` },
    { name: "a long mark cut at the end", text: `${"a".repeat(30)} ${"n".repeat(90)}`, search: "n".repeat(90) },
    { name: "a long mark cut at the start", text: `${"a".repeat(30)} ${"nn".repeat(45)} aa`, search: "nn" },
  ])("never cuts inside a mark or a reference: $name", ({ text, search = "needle" }) => {
    const html = replaceBold(text, search);
    const inner = html.replace(/^\.\.\./, "").replace(/\.\.\.$/, "");
    expect(isWhole(inner), inner).toBe(true);
    expect(text.includes(parse(inner).text ?? ""), inner).toBe(true);
    expect(inner.length).toBeLessThanOrEqual(77 + "<b></b>".length);
  });

  // Every place a cut can fall: the mark moves through a text full of references.
  it("leaves every excerpt whole wherever the cut falls", () => {
    for (let before = 0; before < 70; before++) {
      for (const filler of ["&", "<>", "é", "😀"]) {
        const text = `${filler.repeat(before)}needle${'"'.repeat(40)}${filler.repeat(30)}`;
        const html = replaceBold(text, "needle");
        const inner = html.replace(/^\.\.\./, "").replace(/\.\.\.$/, "");
        const shown = parse(inner);
        expect(isWhole(inner), `${before} ${filler}: ${inner}`).toBe(true);
        expect(shown.tags.every((tag) => tag === "B")).toBe(true);
        expect(text.includes(shown.text ?? ""), `${before} ${filler}`).toBe(true);
        expect(/[\uD800-\uDBFF]$|^[\uDC00-\uDFFF]/.test(shown.text ?? "")).toBe(false);
      }
    }
  });
});
