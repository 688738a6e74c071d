import { useSyncExternalStore } from 'react';

const OPEN_DIALOG = '[role="dialog"][data-state="open"], [role="alertdialog"][data-state="open"]';
const DIALOG = '[role="dialog"], [role="alertdialog"]';

let open = false;
let covered = false;
const listeners = new Set<() => void>();
let observer: MutationObserver | undefined;

// The AI bar's anchor appears in a task dialog once its task has loaded: that decides whether the dialog covers the bar.
const WATCHED = `${DIALOG}, [data-ai-bar-anchor]`;
const isDialogNode = (node: Node) => node instanceof Element && (node.matches(WATCHED) || !!node.querySelector(WATCHED));

/**
 * Only a change that touches a dialog can change the answer: a dialog's state, or a dialog added or removed, alone
 * or inside what was. The page is searched again only then, not for every card a long list draws as it scrolls.
 */
function touchesDialog(records: MutationRecord[]): boolean {
  for (const record of records) {
    if (record.type === 'attributes') {
      if (record.target instanceof Element && record.target.matches(DIALOG)) return true;
      continue;
    }
    for (const node of record.addedNodes) if (isDialogNode(node)) return true;
    for (const node of record.removedNodes) if (isDialogNode(node)) return true;
  }
  return false;
}

/**
 * Whether a dialog's overlay covers the floating AI bar: the bar rides over the dialog whose column it lines up with
 * (a task's, which holds the bar's anchor) and stays below every other dialog's overlay.
 */
export function coveredByDialog(root: ParentNode = document): boolean {
  return [...root.querySelectorAll('[data-dialog-overlay][data-state="open"]')].some((overlay) => !overlay.parentElement?.querySelector('[data-ai-bar-anchor]'));
}

function update(): void {
  const next = !!document.querySelector(OPEN_DIALOG);
  const nextCovered = next && coveredByDialog();
  if (next === open && nextCovered === covered) return;
  open = next;
  covered = nextCovered;
  listeners.forEach((listener) => listener());
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  if (!observer) {
    observer = new MutationObserver((records) => {
      if (touchesDialog(records)) update();
    });
    observer.observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ['data-state'] });
  }
  update();
  return () => {
    listeners.delete(listener);
    if (listeners.size === 0) {
      observer?.disconnect();
      observer = undefined;
    }
  };
}

/** True while any dialog is drawn in the page (the store may name a dialog whose screen is not there). */
export function useAnyDialogOpen(): boolean {
  return useSyncExternalStore(subscribe, () => open, () => false);
}

/** True while a dialog's overlay covers the floating AI bar (see `coveredByDialog`). */
export function useDialogCoversAiBar(): boolean {
  return useSyncExternalStore(subscribe, () => covered, () => false);
}
