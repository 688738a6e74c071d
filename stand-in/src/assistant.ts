import { GraphQLError } from "graphql";
import type { Ctx } from "./access.ts";
import { byDesc } from "./records.ts";
import { now, type Rec, type Store } from "./store.ts";
import type { Root } from "./domain.ts";


export type AssistantDeps = {
  store: Store;
  /** The signed-in user; throws the token error otherwise. */
  me: (ctx: Ctx) => Rec;
  /** The space when the user is one of its members; throws "Wrong Project" otherwise. */
  space: (u: Rec, id: string) => Rec;
};

export const ASSISTANT_ERRORS = {
  wrongConversation: "Wrong conversation",
} as const;

/** An assistant conversation is its author's alone: nobody else reads, writes or deletes it. */
export function ownConversation(store: Store, u: Rec, id: unknown): Rec | undefined {
  const c = typeof id === "string" ? store.get("ConversationAi", id) : undefined;
  return c && !c.deletedAt && c.user === u.id ? c : undefined;
}

/** The assistant's conversations and their saved questions and answers. */
export function assistantRoots({ store, me, space }: AssistantDeps): { Query: Record<string, Root>; Mutation: Record<string, Root> } {
  const fail = (text: string) => new GraphQLError(text);
  const conversation = (u: Rec, id: unknown): Rec => {
    const c = ownConversation(store, u, id);
    if (!c) throw fail(ASSISTANT_ERRORS.wrongConversation);
    return c;
  };

  const Query: Record<string, Root> = {
    getAiConversations: (_, ctx) => {
      const u = me(ctx);
      return store.list("ConversationAi", (c) => c.user === u.id && !c.deletedAt).sort(byDesc("createdAt"));
    },
    getAiMessages: ({ aiconversation }, ctx) => {
      const c = conversation(me(ctx), aiconversation);
      return store.list("MessageAI", (m) => m.conversation === c.id).sort(byDesc("createdAt"));
    },
  };

  const Mutation: Record<string, Root> = {
    setAiConversation: ({ type }, ctx) => {
      const u = me(ctx);
      return store.put("ConversationAi", { user: u.id, team: u.team, name: null, type: type ?? "basic", createdAt: now(), lastMessage: null, deletedAt: null });
    },
    setAiMessage: (a, ctx) => {
      const u = me(ctx);
      const c = conversation(u, a.aiconversation);
      // The scope names a space the question may read: only one of the asker's own.
      if (a.spaceId) space(u, a.spaceId);
      const at = now();
      const m = store.put("MessageAI", {
        conversation: c.id, author: u.id, body: a.body ?? "", type: a.type ?? "text", persona: a.persona ?? null, tone: a.tone ?? null,
        spaceId: a.spaceId ?? null, category: a.category ?? null, itemId: a.itemId ?? null, action: a.action ?? null, createdAt: at,
      });
      store.put("ConversationAi", { id: c.id, lastMessage: at });
      return m;
    },
    delAiConversation: ({ id }, ctx) => {
      const c = conversation(me(ctx), id);
      return store.put("ConversationAi", { id: c.id, deletedAt: now() });
    },
  };

  return { Query, Mutation };
}
