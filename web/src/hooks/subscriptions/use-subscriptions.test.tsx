import { ApolloClient, ApolloLink, InMemoryCache } from "@apollo/client";
import { ApolloProvider } from "@apollo/client/react";
import { render } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { Observable } from "rxjs";
import { afterEach, describe, expect, it } from "vitest";
import { typePolicies } from "../../utils/data-layer/cache-policies";
import { GET_TEAM, GET_USER } from "../../js/graphql/workspace";
import { useSubscriptions } from ".";

function setup({ team, user, cookie }: { team: boolean; user: boolean; cookie: boolean }) {
  if (cookie) document.cookie = "user=" + encodeURIComponent(JSON.stringify({ id: "u1" }));
  const opened: { name: string; variables: Record<string, unknown> }[] = [];
  const link = new ApolloLink((operation) => {
    opened.push({ name: operation.operationName ?? "", variables: operation.variables });
    return new Observable(() => undefined);
  });
  const cache = new InMemoryCache({ typePolicies });
  if (team) cache.writeQuery({ query: GET_TEAM, data: { getTeam: { __typename: "Team", id: "t1" } as any } });
  if (user) cache.writeQuery({ query: GET_USER, data: { getUser: { __typename: "User", id: "u1" } as any } });
  const client = new ApolloClient({ cache, link });
  function Probe() {
    useSubscriptions();
    return null;
  }
  render(
    <ApolloProvider client={client}>
      <MemoryRouter initialEntries={["/overview"]}>
        <Routes>
          <Route path="/:project" element={<Probe />} />
        </Routes>
      </MemoryRouter>
    </ApolloProvider>,
  );
  return opened;
}

describe("useSubscriptions", () => {
  afterEach(() => {
    document.cookie = "user=; expires=Thu, 01 Jan 1970 00:00:00 GMT";
  });

  it("opens the twelve in order, team-scoped ones with the current team's id", () => {
    const opened = setup({ team: true, user: true, cookie: true });
    expect(opened.map((o) => o.name)).toEqual([
      "SubMessage", "SubPrivat", "SubProject", "SubTask", "SubFile", "SubFolder", "SubDoc", "SubEvent", "SubTeam", "SubUser", "SubReaction", "SubGithubInstallation",
    ]);
    expect(opened.find((o) => o.name === "SubTask")!.variables).toEqual({ team: "t1" });
    expect(opened.find((o) => o.name === "SubTeam")!.variables).toEqual({ user: "u1" });
  });

  it("without a cached team or user, and without the cookie, only the unconditional ones open", () => {
    const opened = setup({ team: false, user: false, cookie: false });
    expect(opened.map((o) => o.name)).toEqual(["SubPrivat", "SubProject"]);
  });
});
