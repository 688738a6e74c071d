import { validateEmail } from "../../js/utils";
import type { Platform } from "../../utils/platform";

export const CODE_LENGTH = 6;

const setting = (value: unknown): string => (typeof value === "string" ? value.trim() : "");

/** Addresses of the product's public pages and app stores (build settings; empty = none). */
export const authLinks = {
  terms: () => setting(import.meta.env.VITE_TERMS_URL),
  privacy: () => setting(import.meta.env.VITE_PRIVACY_URL),
  appStore: () => setting(import.meta.env.VITE_APP_STORE_URL),
  androidPackage: () => setting(import.meta.env.VITE_ANDROID_PACKAGE_ID),
};

/** The whole name in lower case, then each space-separated word with a capital first letter. */
export function capitalizeName(text: string): string {
  return text
    .toLowerCase()
    .split(" ")
    .map((word) => word.charAt(0).toUpperCase() + word.slice(1))
    .join(" ");
}

/** Keeps only digits, at most the code's length: pasting "12-34 56ab" leaves "123456". */
export function filterCode(text: string): string {
  return text.replace(/\D/g, "").slice(0, CODE_LENGTH);
}

/** The reset request's check when the field is left. */
export function recoveryEmailError(text: string): string | false {
  return text && validateEmail(text) ? false : "Email invalid";
}

export function newPasswordError(password: string): string | false {
  return password ? false : "Password cannot be empty";
}

/** The confirmation's check when it is left; on submit only a mismatch stops the update. */
export function confirmationError(password: string, confirm: string): string | false {
  if (!confirm) return "Confirmation cannot be empty";
  return confirm === password ? false : "Passwords do not match";
}

/** The phone app's deep link; the bare scheme when either value is missing. */
export function deepLink(token: string | null | undefined, email: string | null | undefined): string {
  if (!token || !email) return "tessarune://";
  return `tessarune://login?token=${encodeURIComponent(token)}&email=${encodeURIComponent(email)}`;
}

/** The store page for a phone; empty when the setting is missing. */
export function storeUrl(platform: Platform, links = authLinks): string {
  if (platform === "ios") return links.appStore();
  const pkg = links.androidPackage();
  return pkg ? `market://details?id=${encodeURIComponent(pkg)}` : "";
}

/** Removes the hand-off token from an address, keeping everything else. */
export function withoutToken(href: string): string {
  const url = new URL(href);
  url.searchParams.delete("token");
  return url.pathname + (url.search === "?" ? "" : url.search) + url.hash;
}

/** What a failed link says and offers, judged by the server's text. */
export function verificationFailure(error: string): { message: string; action: "login" | "register" | "resend" } {
  if (error.includes("Link used")) return { message: "Your account was already verified! Go to Login.", action: "login" };
  if (error.includes("No such user")) return { message: "Your user was not found in Tessarune. Register again.", action: "register" };
  return { message: "Something went wrong. Please resend the verification email and check your inbox.", action: "resend" };
}
