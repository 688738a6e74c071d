// Development and test page: issues the data layer's operations so browser
// tests can drive the transport, the error rules and the socket end to end.
import type { DocumentNode } from "graphql";
import { GET_MESSAGES, GET_PROJECTS, SUB_PROJECT } from "../../../js/graphql";
import { readUserCookie } from "../../cookies";
import { createGraphqlClient, wsRetry } from "../client";
import { runCacheBenchmark } from "./bench";

const DOCUMENTS: Record<string, DocumentNode> = { GetProjects: GET_PROJECTS, GetMessages: GET_MESSAGES };

document.title = "Data layer harness";
document.getElementById("root")!.innerHTML = `
  <h1>Data layer harness</h1>
  <p id="status">starting</p>
  <h2>Spaces</h2>
  <ul id="spaces"></ul>
  <h2>Toasts</h2>
  <ul id="toasts"></ul>
`;

const status = document.getElementById("status")!;
const spaces = document.getElementById("spaces")!;
const toasts = document.getElementById("toasts")!;

// A toast stays until its close button is pressed, as a person would close it.
window.addEventListener("showToast", (event) => {
  const detail = (event as CustomEvent<{ description?: string; onClose?: () => void }>).detail;
  const item = document.createElement("li");
  item.textContent = detail?.description ?? "";
  const close = document.createElement("button");
  close.setAttribute("aria-label", "Close");
  close.addEventListener("click", () => {
    item.remove();
    detail?.onClose?.();
  });
  item.appendChild(close);
  toasts.appendChild(item);
});

const { client } = await createGraphqlClient();

// As the dashboard does: only a signed-in page watches lists and subscribes.
if (readUserCookie()) {
  client.watchQuery({ query: GET_PROJECTS }).subscribe(({ data }) => {
    const list = (data as { getProjects?: { id: string; name?: string | null }[] } | undefined)?.getProjects ?? [];
    spaces.replaceChildren(
      ...list.map((space) => {
        const item = document.createElement("li");
        item.dataset.id = space.id;
        item.textContent = space.name ?? "";
        return item;
      }),
    );
  });
  client.subscribe({ query: SUB_PROJECT }).subscribe({ error: () => undefined });
}

async function run(name: string, variables: Record<string, unknown> = {}, context: Record<string, unknown> = {}) {
  try {
    const result = await client.query({ query: DOCUMENTS[name], variables, context, fetchPolicy: "network-only" });
    return { data: result.data ?? null };
  } catch (error) {
    return { error: (error as Error).message };
  }
}

// Whether the socket is in a back-off wait, so a test knows a wait has begun before moving the page's clock.
const socketWaiting = () => wsRetry.waiting;

Object.assign(window, { harness: { run, bench: runCacheBenchmark, socketWaiting } });
status.textContent = "ready";
document.body.dataset.ready = "1";
