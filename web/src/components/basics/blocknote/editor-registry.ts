// The editors on screen by room id, for the features that act on a body from outside its editor (version history,
// AI edits).

/** What the registry holds; kept loose so this module stays out of the editor's chunk. */
export type LiveEditor = object;

const live = new Map<string, LiveEditor>();

export function registerLiveEditor(id: string, editor: LiveEditor): void {
  live.set(id, editor);
}

/** Removes the entry only while it still holds this editor: a newer editor of the same room stays. */
export function unregisterLiveEditor(id: string, editor: LiveEditor): void {
  if (live.get(id) === editor) live.delete(id);
}

export function getLiveEditor<T extends LiveEditor = LiveEditor>(id: string): T | undefined {
  return live.get(id) as T | undefined;
}
