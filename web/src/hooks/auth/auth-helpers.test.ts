import { describe, expect, it } from "vitest";
import { compactEmail, encodeOAuthState, isFreeEmailAnswer, landingHost, redirectPath, splitFullName } from "./auth-helpers";

describe("auth helpers", () => {
  it.each([
    ["Ada Lovelace King", "Ada", "Lovelace King"],
    ["  Ada Lovelace  ", "Ada", "Lovelace"],
    ["Ada", "Ada", " "],
  ])("splits %j", (full, firstname, lastname) => {
    expect(splitFullName(full)).toEqual({ firstname, lastname });
  });

  it("removes every whitespace character from an address", () => {
    expect(compactEmail(" ada @exa mple.com\t")).toBe("ada@example.com");
  });

  it.each([
    ["No Registered", true],
    ["Pending Registration", true],
    ["Pending Authentication", false],
    ['{"firstname":"Ada"}', false],
  ])("e-mail check answer %s leaves the address free: %s", (answer, free) => {
    expect(isFreeEmailAnswer(answer)).toBe(free);
  });

  it.each([
    ["a development origin stays", { host: "localhost:5173", origin: "http://localhost:5173" }, "acme", "localhost:5173"],
    ["a team goes to its own host", { host: "app.tessarune.example", origin: "https://app.tessarune.example" }, "acme", "acme.tessarune.example"],
    ["no team address: the default app host", { host: "x.tessarune.example", origin: "https://x.tessarune.example" }, null, "app.tessarune.example"],
    ["an address that is not a plain label never leaves the product", { host: "app.tessarune.example", origin: "https://app.tessarune.example" }, "evil.example/x", "app.tessarune.example"],
  ])("landing host: %s", (_label, location, teamUrl, expected) => {
    expect(landingHost(location, teamUrl, "tessarune.example", "app.tessarune.example")).toBe(expected);
  });

  it("the phone hand-off carries the token, the e-mail and every current parameter", () => {
    const path = redirectPath("tok", "a@b.co", "?ref=mail&x=1");
    const params = new URLSearchParams(path.split("?")[1]);
    expect(path.startsWith("/redirect?")).toBe(true);
    expect(Object.fromEntries(params)).toEqual({ ref: "mail", x: "1", token: "tok", email: "a@b.co" });
  });

  it("encodes the sign-in state as URL-encoded base64 of UTF-8 JSON, leaving absent values out", () => {
    const encoded = encodeOAuthState({ project: "p1", invited: "undefined", origin: "https://app.example", platform: "desktop", search: "?name=Zoë" });
    const binary = atob(decodeURIComponent(encoded));
    const json = new TextDecoder().decode(Uint8Array.from(binary, (c) => c.charCodeAt(0)));
    expect(JSON.parse(json)).toEqual({
      project: "p1",
      authType: "signin",
      redirectUri: "https://app.example/redirect",
      platform: "desktop",
      queryParams: { name: "Zoë" },
    });
  });
});
