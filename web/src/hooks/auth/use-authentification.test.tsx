import type { ApolloLink } from "@apollo/client";
import { ApolloProvider } from "@apollo/client/react";
import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CACHE_KEY_PREFIX, CACHE_VERSION_KEY } from "../../utils/data-layer/persistence";
import { locationSpy, scriptedClient } from "./auth-fixture";
import { authPage } from "./auth-helpers";
import { useAuthentification } from "./use-authentification";
import { useUserAuth } from "./use-user-auth";

type Answer = { data?: unknown; errors?: { message: string }[] } | Error;

function setup(answers: Record<string, Answer>, path = "/signin") {
  const { sent, client } = scriptedClient((name) => (answers[name] ?? new Error(`no answer for ${name}`)) as ApolloLink.Result | Error);
  const { where, Spy } = locationSpy();
  const wrapper = ({ children }: { children: ReactNode }) => (
    <ApolloProvider client={client}>
      <MemoryRouter initialEntries={[path]}>
        <Routes>
          <Route path="*" element={<>{children}<Spy /></>} />
        </Routes>
      </MemoryRouter>
    </ApolloProvider>
  );
  return { sent, wrapper, where };
}

let assign: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  assign = vi.spyOn(authPage, "assign").mockImplementation(() => undefined);
});
afterEach(() => {
  vi.restoreAllMocks();
});

describe("useAuthentification", () => {
  it.each([
    ["Pending Registration", false],
    ["No Registered", false],
    ["Pending Authentication", "Email already in use"],
  ])("an e-mail check answered %s gives %s; the address is sent without spaces", async (answer, expected) => {
    const { sent, wrapper } = setup({ CheckEmailMutation: { data: { checkEmail: answer } } });
    const { result } = renderHook(() => useAuthentification(), { wrapper });
    let outcome: unknown;
    await act(async () => {
      outcome = await result.current.verifyEmail(" ada@exa mple.com ");
    });
    expect(outcome).toBe(expected);
    expect(sent[0].variables).toEqual({ email: "ada@example.com" });
  });

  it("a failed e-mail check request gives its own text, and bad input never reaches the server", async () => {
    const { sent, wrapper } = setup({ CheckEmailMutation: new Error("Failed to fetch") });
    const { result } = renderHook(() => useAuthentification(), { wrapper });
    const outcomes: unknown[] = [];
    await act(async () => {
      outcomes.push(await result.current.verifyEmail("   "), await result.current.verifyEmail("not-an-address"), await result.current.verifyEmail("a@b.co"));
    });
    expect(outcomes).toEqual(["Email cannot be empty", "Email invalid", "Error checking email"]);
    expect(sent).toHaveLength(1);
  });

  it.each([
    ["No such user found", { email: "Invalid email", password: false }],
    ["Wrong password", { email: false, password: "Invalid password" }],
  ])("sign-in refused with %s sets the field error", async (message, expected) => {
    const { wrapper } = setup({ Login: { data: { login: null }, errors: [{ message }] } });
    const { result } = renderHook(() => useAuthentification(), { wrapper });
    await act(async () => {
      await result.current.signIn("a@b.co", "pw");
    });
    expect(result.current.error).toMatchObject(expected);
    expect(assign).not.toHaveBeenCalled();
  });

  it("a successful sign-in on a development origin loads this host with the query string", async () => {
    const { sent, wrapper } = setup(
      { Login: { data: { login: { __typename: "AuthPayload", token: "t", user: { __typename: "User", id: "u1", team: { __typename: "Team", id: "t1", url: "acme" } } } } } },
      "/signin/p/5eed00000000000000000015?ref=x",
    );
    const { result } = renderHook(() => useAuthentification(), { wrapper });
    await act(async () => {
      await result.current.signIn("a@b.co", "pw");
    });
    expect(sent[0].variables).toMatchObject({ email: "a@b.co", password: "pw" });
    expect(assign).toHaveBeenCalledWith(`${window.location.protocol}//${window.location.host}/?ref=x`);
  });

  it("on an iPhone a sign-in hands over to /redirect inside the client", async () => {
    vi.spyOn(navigator, "userAgent", "get").mockReturnValue("Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)");
    const { wrapper, where } = setup({ Login: { data: { login: { __typename: "AuthPayload", token: "tok", user: { __typename: "User", id: "u1", team: null } } } } });
    const { result } = renderHook(() => useAuthentification(), { wrapper });
    await act(async () => {
      await result.current.signIn("a@b.co", "pw");
    });
    expect(assign).not.toHaveBeenCalled();
    expect(where.path).toBe("/redirect?token=tok&email=a%40b.co");
  });

  it.each([
    ["Ada Lovelace King", "Ada", "Lovelace King"],
    ["Ada", "Ada", " "],
  ])("sign-up of %j sends the split name and goes to /signup/finish", async (fullname, firstname, lastname) => {
    const { sent, wrapper, where } = setup({
      CheckEmailMutation: { data: { checkEmail: "No Registered" } },
      SetUserBasic: { data: { setUserBasic: { __typename: "AuthPayload", token: null, user: { __typename: "User", id: "u9", firstname, lastname, email: "new@b.co" } } } },
    });
    const { result } = renderHook(() => useAuthentification(), { wrapper });
    await act(async () => {
      await result.current.signUp("new@b.co", "pw", fullname);
    });
    expect(sent.find((s) => s.name === "SetUserBasic")?.variables).toMatchObject({ firstname, lastname, email: "new@b.co", password: "pw" });
    expect(where.path).toBe("/signup/finish?email=new%40b.co");
  });

  it("sign-up with a taken address or empty fields stops before creating the account", async () => {
    const { sent, wrapper } = setup({ CheckEmailMutation: { data: { checkEmail: "Pending Authentication" } } });
    const { result } = renderHook(() => useAuthentification(), { wrapper });
    await act(async () => {
      await result.current.signUp("a@b.co", "", "");
    });
    expect(result.current.error).toEqual({
      email: "Email already in use",
      password: "Password cannot be empty",
      fullname: "Full name cannot be empty",
      confirm: false,
    });
    expect(sent.map((s) => s.name)).toEqual(["CheckEmailMutation"]);
  });
});

describe("completing an invited account", () => {
  it("sends the invitation mail's token from the page address with the account's fields", async () => {
    const { sent, client } = scriptedClient(() => ({
      data: { ediUserBasic: { __typename: "AuthPayload", token: "t", user: { __typename: "User", id: "u9", team: null } } },
    }) as ApolloLink.Result);
    const wrapper = ({ children }: { children: ReactNode }) => (
      <ApolloProvider client={client}>
        <MemoryRouter initialEntries={["/signup/user/u/u9?token=mail-token"]}>
          <Routes>
            <Route path="/signup/user/u/:user" element={children} />
          </Routes>
        </MemoryRouter>
      </ApolloProvider>
    );
    const { result } = renderHook(() => useAuthentification(), { wrapper });
    await act(async () => {
      await result.current.signUp("ivy@example.test", "pw", "Ivy Stone");
    });
    expect(sent.map((c) => c.name)).toEqual(["EdiUserBasic"]);
    expect(sent[0].variables).toMatchObject({ id: "u9", email: "ivy@example.test", firstname: "Ivy", lastname: "Stone", token: "mail-token" });
  });
});

describe("useUserAuth", () => {
  it("sign-out purges every persisted copy of the cache, even when the answer fails", async () => {
    localStorage.setItem(CACHE_VERSION_KEY, "5");
    localStorage.setItem(`${CACHE_KEY_PREFIX}u1:t1`, "{}");
    const { wrapper } = setup({ Logout: new Error("Failed to fetch") });
    const { result } = renderHook(() => useUserAuth(), { wrapper });
    await act(async () => {
      await result.current.logout().catch(() => undefined);
    });
    expect(localStorage.getItem(`${CACHE_KEY_PREFIX}u1:t1`)).toBeNull();
  });
});
