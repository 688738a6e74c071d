import { describe, expect, it } from "vitest";
import {
  capitalizeName,
  confirmationError,
  deepLink,
  filterCode,
  newPasswordError,
  recoveryEmailError,
  storeUrl,
  verificationFailure,
  withoutToken,
} from "./auth-rules";

describe("capitalizeName", () => {
  it.each([
    ["jOHN mcDONALD", "John Mcdonald"],
    ["ana maria de la cruz", "Ana Maria De La Cruz"],
    ["ÉLODIE", "Élodie"],
    // Only spaces split words; doubled spaces stay as typed.
    ["jean-luc  picard", "Jean-luc  Picard"],
    ["", ""],
  ])("%j -> %j", (typed, shown) => {
    expect(capitalizeName(typed)).toBe(shown);
  });
});

describe("filterCode", () => {
  it.each([
    ["12-34 56ab", "123456"],
    ["1234567890", "123456"],
    ["a1b2c3", "123"],
    [" 98 76 ", "9876"],
    ["abc", ""],
  ])("%j keeps %j", (pasted, kept) => {
    expect(filterCode(pasted)).toBe(kept);
  });
});

describe("e-mail check of the reset request", () => {
  it.each([
    ["", "Email invalid"],
    ["not-an-address", "Email invalid"],
    ["a@b", "Email invalid"],
    ["Someone@Example.com", false],
  ])("%j -> %j", (text, verdict) => {
    expect(recoveryEmailError(text)).toBe(verdict);
  });
});

describe("new-password checks", () => {
  it("an empty first field is refused", () => {
    expect(newPasswordError("")).toBe("Password cannot be empty");
    expect(newPasswordError("x")).toBe(false);
  });

  it.each([
    ["secret", "", "Confirmation cannot be empty"],
    ["secret", "Secret", "Passwords do not match"],
    ["secret", "secret", false],
  ])("%j and %j -> %j", (password, confirm, verdict) => {
    expect(confirmationError(password, confirm)).toBe(verdict);
  });
});

describe("phone hand-off", () => {
  it("builds the deep link with both values encoded, else the bare scheme", () => {
    expect(deepLink("a+b/c=", "x y@z.com")).toBe("tessarune://login?token=a%2Bb%2Fc%3D&email=x%20y%40z.com");
    expect(deepLink(null, "x@z.com")).toBe("tessarune://");
    expect(deepLink("tok", "")).toBe("tessarune://");
  });

  it("picks the store of the platform, or none without its setting", () => {
    const links = { terms: () => "", privacy: () => "", appStore: () => "https://apps.example/app", androidPackage: () => "com.example.app" };
    expect(storeUrl("ios", links)).toBe("https://apps.example/app");
    expect(storeUrl("android", links)).toBe("market://details?id=com.example.app");
    const none = { ...links, appStore: () => "", androidPackage: () => "" };
    expect(storeUrl("ios", none)).toBe("");
    expect(storeUrl("android", none)).toBe("");
  });

  it.each([
    ["https://h/redirect?token=t&email=e%40x&ref=1", "/redirect?email=e%40x&ref=1"],
    ["https://h/redirect?token=t", "/redirect"],
    ["https://h/mobile/x?a=1#h", "/mobile/x?a=1#h"],
  ])("takes the token out of %s", (href, left) => {
    expect(withoutToken(href)).toBe(left);
  });
});

describe("verification failures", () => {
  it.each([
    ["Link used", "login", "Your account was already verified! Go to Login."],
    ["No such user", "register", "Your user was not found in Tessarune. Register again."],
    ["Link expired", "resend", "Something went wrong. Please resend the verification email and check your inbox."],
    ["An unexpected error occurred", "resend", "Something went wrong. Please resend the verification email and check your inbox."],
  ])("%j offers %s", (error, action, message) => {
    expect(verificationFailure(error)).toEqual({ action, message });
  });
});
