import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    include: ["src/**/*.test.ts"],
    // Let graphql-ws load the same graphql module as our code; two copies refuse each other's schema.
    server: { deps: { inline: ["graphql-ws"] } },
  },
});
