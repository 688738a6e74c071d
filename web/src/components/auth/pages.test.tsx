import type { ApolloLink } from "@apollo/client";
import { ApolloProvider } from "@apollo/client/react";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { ReactElement } from "react";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { authPage } from "../../hooks/auth";
import { locationSpy, scriptedClient } from "../../hooks/auth/auth-fixture";
import { takeHandoffToken } from "./handoff-values";
import Redirect, { handoff } from "./Redirect";
import SignupFinish from "./SignupFinish";
import SignupInvite from "./SignupInvite";
import SignupUser from "./SignupUser";
import UpdatePassword from "./UpdatePassword";

type Answer = { data?: unknown; errors?: { message: string }[] };

/** Renders a page at `path` against scripted GraphQL answers; records what was sent and where the router went. */
function renderPage(page: ReactElement, route: string, path: string, answers: Record<string, Answer> = {}) {
  const { sent, client } = scriptedClient((name) => (answers[name] ?? { data: null }) as ApolloLink.Result);
  const { where, Spy } = locationSpy();
  render(
    <ApolloProvider client={client}>
      <MemoryRouter initialEntries={[path]}>
        <Routes>
          <Route path={route} element={page} />
          <Route path="*" element={null} />
        </Routes>
        <Spy />
      </MemoryRouter>
    </ApolloProvider>,
  );
  return { sent, where };
}

beforeEach(() => {
  vi.spyOn(authPage, "assign").mockImplementation(() => undefined);
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllEnvs();
  vi.useRealTimers();
});

describe("code entry", () => {
  it("keeps the first six digits of a pasted code and sends them", async () => {
    const { sent } = renderPage(<SignupFinish />, "/signup/finish", "/signup/finish?email=n%40x.io", {
      VerifyAccountCode: { data: { verifyAccountCode: null } },
    });
    const field = screen.getByPlaceholderText("Enter your 6-digit code");
    const button = screen.getByRole("button", { name: "Verify code" });
    fireEvent.change(field, { target: { value: "12-34" } });
    expect(field).toHaveValue("1234");
    expect(button).toBeDisabled();
    fireEvent.change(field, { target: { value: "12-34 56ab78" } });
    expect(field).toHaveValue("123456");

    await userEvent.click(button);
    expect(await screen.findByText("Invalid or expired code")).toBeVisible();
    expect(sent).toEqual([{ name: "VerifyAccountCode", variables: { email: "n@x.io", code: "123456" } }]);
  });

  it("without an e-mail in the address offers no code field", () => {
    renderPage(<SignupFinish />, "/signup/finish", "/signup/finish");
    expect(screen.queryByPlaceholderText("Enter your 6-digit code")).toBeNull();
    expect(screen.getByRole("button", { name: "Go to Tessarune" })).toBeVisible();
  });
});

describe("registration", () => {
  it("capitalises the name as typed, and Enter beside the form sends what the fields hold", async () => {
    const { sent, where } = renderPage(<SignupUser />, "/signup/user/", "/signup/user/?ref=ad", {
      CheckEmailMutation: { data: { checkEmail: "No Registered" } },
      SetUserBasic: { data: { setUserBasic: { token: null, user: { id: "u1", firstname: "Mary", lastname: "Ann Lee", email: "m@x.io" } } } },
    });
    const user = userEvent.setup();
    await user.type(screen.getByPlaceholderText("Enter your full name"), "mARY ann LEE");
    expect(screen.getByPlaceholderText("Enter your full name")).toHaveValue("Mary Ann Lee");
    await user.type(screen.getByPlaceholderText("Enter your email"), "m@x.io");
    await user.type(screen.getByPlaceholderText("Enter your password"), "pw");

    await user.click(screen.getByRole("heading", { name: "Create a new account" }));
    await waitFor(() => expect(screen.getByRole("button", { name: "Register New Account" })).toBeEnabled());
    await user.keyboard("{Enter}");

    await waitFor(() => expect(where.path).toBe("/signup/finish?ref=ad&email=m%40x.io"));
    const signUp = sent.filter((s) => s.name === "SetUserBasic");
    expect(signUp).toHaveLength(1);
    expect(signUp[0].variables).toMatchObject({ firstname: "Mary", lastname: "Ann Lee", email: "m@x.io", password: "pw" });
  });

  it("shows 'Email already in use' when the e-mail field is left with a taken address", async () => {
    renderPage(<SignupUser />, "/signup/user/", "/signup/user/", {
      CheckEmailMutation: { data: { checkEmail: "Pending Authentication" } },
    });
    const user = userEvent.setup();
    await user.type(screen.getByPlaceholderText("Enter your email"), "taken@x.io");
    await user.tab();
    expect(await screen.findByText("Email already in use")).toBeVisible();
  });
});

describe("invitation", () => {
  it.each([
    ["/signup/invite/aaaaaaaaaaaaaaaaaaaaaaaa", "/signup/user/p/aaaaaaaaaaaaaaaaaaaaaaaa"],
    ["/signup/invite/aaaaaaaaaaaaaaaaaaaaaaaa/bbb", "/signup/user/p/aaaaaaaaaaaaaaaaaaaaaaaa/bbb"],
  ])("on %s 'Register New Account' leads to %s", async (path, target) => {
    const { where } = renderPage(<SignupInvite />, "/signup/invite/:project/:invited?", path, {
      GetProjectBasic: { data: { getProjectBasic: { __typename: "Project", id: "aaaaaaaaaaaaaaaaaaaaaaaa", name: "Design", logo: null, color: null } } },
    });
    expect(await screen.findByRole("heading", { name: "Sign in to join Design" })).toBeVisible();
    await userEvent.click(screen.getByRole("button", { name: "Register New Account" }));
    expect(where.path).toBe(target);
  });

  it("sends the visitor to registration when the space cannot be read", async () => {
    const { where } = renderPage(<SignupInvite />, "/signup/invite/:project/:invited?", "/signup/invite/cccccccccccccccccccccccc", {
      GetProjectBasic: { data: { getProjectBasic: null } },
    });
    await waitFor(() => expect(where.path).toBe("/signup/user"));
  });
});

describe("new password", () => {
  it("never sends two different passwords", async () => {
    const { sent } = renderPage(<UpdatePassword />, "/signup/recover", "/signup/recover?email=a%40x.io&token=t");
    const user = userEvent.setup();
    await user.type(screen.getByPlaceholderText("Create a new password"), "one");
    await user.type(screen.getByPlaceholderText("Confirm the new password"), "two");
    await user.click(screen.getByRole("button", { name: "Update Password" }));
    expect(screen.getByText("Passwords do not match")).toBeVisible();
    await user.keyboard("{Enter}");
    expect(sent).toEqual([]);
  });

  it("sends the address's e-mail and token with the new password", async () => {
    const { sent } = renderPage(<UpdatePassword />, "/signup/recover", "/signup/recover?email=a%40x.io&token=t", {
      UpdatePassword: { data: { updatePassword: { token: "s", user: { id: "u" } } } },
    });
    const user = userEvent.setup();
    await user.type(screen.getByPlaceholderText("Create a new password"), "same");
    await user.type(screen.getByPlaceholderText("Confirm the new password"), "same{Enter}");
    expect(await screen.findByRole("heading", { name: "Password Updated!" })).toBeVisible();
    expect(sent).toEqual([{ name: "UpdatePassword", variables: { email: "a@x.io", token: "t", password: "same" } }]);
  });
});

describe("phone hand-off", () => {
  const IPHONE = "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)";
  const ANDROID = "Mozilla/5.0 (Linux; Android 14; Pixel 8)";

  function openHandoff(ua: string, search: string) {
    vi.spyOn(navigator, "userAgent", "get").mockReturnValue(ua);
    vi.stubEnv("VITE_APP_STORE_URL", "https://apps.example/tessarune");
    vi.stubEnv("VITE_ANDROID_PACKAGE_ID", "com.example.tessarune");
    window.history.replaceState(null, "", `/redirect${search}`);
    const go = vi.spyOn(handoff, "go").mockImplementation(() => undefined);
    vi.useFakeTimers();
    renderPage(<Redirect />, "/redirect", `/redirect${search}`);
    return go;
  }

  it("on an iPhone opens the app in a hidden frame, drops the token from the address, then the store after 2.5 s", () => {
    const go = openHandoff(IPHONE, "?token=tok%2B1&email=a%40x.io&ref=1");
    const frame = document.querySelector("iframe");
    expect(frame?.getAttribute("src")).toBe("tessarune://login?token=tok%2B1&email=a%40x.io");
    expect(window.location.search).toBe("?email=a%40x.io&ref=1");
    act(() => vi.advanceTimersByTime(1000));
    expect(document.querySelector("iframe")).toBeNull();
    act(() => vi.advanceTimersByTime(1499));
    expect(go).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(go).toHaveBeenCalledWith("https://apps.example/tessarune");
    expect(screen.getByRole("button", { name: "Download on App Store" })).toBeVisible();
  });

  it("opened as a new page, gets the token that start-up took out of the address", () => {
    window.history.replaceState(null, "", "/redirect?token=tok&email=a%40x.io");
    takeHandoffToken();
    expect(window.location.search).toBe("?email=a%40x.io");
    const go = openHandoff(ANDROID, "?email=a%40x.io");
    expect(go).toHaveBeenCalledWith("tessarune://login?token=tok&email=a%40x.io");
  });

  it("on Android goes to the deep link, and a lost focus keeps the store away", () => {
    const go = openHandoff(ANDROID, "?email=a%40x.io");
    expect(go).toHaveBeenCalledWith("tessarune://");
    act(() => {
      window.dispatchEvent(new Event("blur"));
      vi.advanceTimersByTime(3000);
    });
    expect(go).toHaveBeenCalledTimes(1);
    expect(screen.getByRole("button", { name: "Download on Google Play" })).toBeVisible();
  });
});
