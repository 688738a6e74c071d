import { readFileSync } from "node:fs";

// The API's schema, one file per group of operations.
const FILES = ["schema.graphql", "tasks.graphql", "conversations.graphql", "files.graphql", "assistant.graphql", "search.graphql", "reports.graphql", "events.graphql", "calendars.graphql", "meetings.graphql", "docs.graphql", "settings.graphql", "github.graphql"];

export const SDL = FILES.map((f) => readFileSync(new URL(`./${f}`, import.meta.url), "utf8")).join("\n");
