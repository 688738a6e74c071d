// Development and test page: one body in the collaborative editor, as a doc page or a task dialog would mount it.
// `?room=<doc or task id>` edits that room (`?space=` names its space); without one the editor edits a local draft
// and shows its mirror.
import { lazy, Suspense, useRef, useState } from "react";
import { createRoot } from "react-dom/client";
import { ApolloProvider } from "@apollo/client/react";
import { BrowserRouter, Route, Routes } from "react-router";
import "../../../../index.css";
import "../../../../utils/i18n";
import { createGraphqlClient } from "../../../../utils/data-layer/client";
import { prefetchInitialData } from "../../../../utils/prefetch";
import { ThemeProvider } from "../../../../vestrel";
import { getLiveEditor } from "../editor-registry";
import { expectAiRewrite } from "../../../../hooks/ai/ai-rewrite-expectations";
import { LazyBlocknoteCollab, type BlocknoteHandle } from "../LazyBlocknoteCollab";
import type { AppEditor } from "../schema";

const VersionHistoryDialog = lazy(() => import("../../version-history/VersionHistoryDialog"));
// `?bar=1` adds the AI bar, as the dashboard shows it over a doc page (open the page at the doc's route).
const AiBar = lazy(() => import("../../../Dashboard/Layout/AiBar/AiBar"));

document.title = "Editor harness";

const query = new URLSearchParams(window.location.search);
const room = query.get("room") ?? undefined;
const withBar = query.has("bar");

function Page() {
  const handle = useRef<BlocknoteHandle>(null);
  const [mirror, setMirror] = useState("");
  const [history, setHistory] = useState(false);
  return (
    <div className={withBar ? "relative h-screen overflow-y-auto" : undefined}>
      <main data-ai-bar-anchor={withBar || undefined} className={`mx-auto flex max-w-[800px] flex-col gap-2 p-6${withBar ? " pb-40" : ""}`}>
        <button type="button" onClick={() => handle.current?.focusLastBlock()}>
          Focus the end
        </button>
        {room && (
          <button type="button" onClick={() => setHistory(true)}>
            History
          </button>
        )}
        <Suspense fallback={<p>Loading the editor…</p>}>
          <LazyBlocknoteCollab ref={handle} id={room} spaceId={query.get("space") ?? undefined} updateContent={room ? undefined : setMirror} initialContent={query.get("seed") ?? undefined} />
        </Suspense>
        {room && history && (
          <Suspense fallback={null}>
            <VersionHistoryDialog documentId={room} title="Harness doc" open={history} onOpenChange={setHistory} />
          </Suspense>
        )}
        {!room && <output data-testid="mirror" data-length={mirror.length} className="hidden">{mirror}</output>}
      </main>
      {withBar && (
        <Suspense fallback={null}>
          <AiBar />
        </Suspense>
      )}
    </div>
  );
}

// For the benchmark: fills the open room with `n` paragraphs through the live-editor registry.
(window as unknown as { harness: unknown }).harness = {
  // As if the assistant had just been asked about this room: its next remote burst is reviewed as a rewrite.
  expectRewrite() {
    if (room) expectAiRewrite(room);
  },
  fill(n: number) {
    const editor = room ? getLiveEditor<AppEditor>(room) : undefined;
    if (!editor) throw new Error("no live editor");
    const blocks = Array.from({ length: n }, (_, i) => ({ type: "paragraph" as const, content: `Block ${i + 1}` }));
    editor.replaceBlocks(editor.document, blocks);
  },
};

const { client } = await createGraphqlClient();
await prefetchInitialData(client);

createRoot(document.getElementById("root")!).render(
  <BrowserRouter>
    <ApolloProvider client={client}>
      <ThemeProvider>
        <Routes>
          <Route path="/:project/:category?/:id?/:id2?" element={<Page />} />
          <Route path="*" element={<Page />} />
        </Routes>
      </ThemeProvider>
    </ApolloProvider>
  </BrowserRouter>,
);
document.body.dataset.ready = "1";
