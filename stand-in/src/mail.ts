import { randomBytes, randomInt } from "node:crypto";
import { now } from "./store.ts";

export type MailKind = "verify" | "recover";

/** A mail the server would have sent; tests read it from the mailbox. */
export type Mail = {
  to: string;
  kind: MailKind;
  token: string;
  /** Six-digit code, verification mails only. */
  code?: string;
  /** Path (with query) on the client's origin that the mail's link opens. */
  link: string;
  at: string;
  expiresAt: string;
  usedAt: string | null;
};

export const MAIL_TTL_MS = 24 * 3600_000;

/** Error texts the client judges by: it matches "Link used" and "No such user". */
export const MAIL_ERRORS = {
  used: "Link used",
  noUser: "No such user",
  expired: "Link expired",
  badToken: "Invalid or expired token",
} as const;

const LINK_PATH: Record<MailKind, string> = { verify: "/signup/verify", recover: "/signup/recover" };

const same = (a: string, b: string) => a.trim().toLowerCase() === b.trim().toLowerCase();

export function sendMail(box: Mail[], to: string, kind: MailKind, at = Date.now()): Mail {
  const token = randomBytes(16).toString("hex");
  const query = new URLSearchParams({ email: to, token });
  const mail: Mail = {
    to,
    kind,
    token,
    code: kind === "verify" ? String(randomInt(0, 1_000_000)).padStart(6, "0") : undefined,
    link: `${LINK_PATH[kind]}?${query}`,
    at: new Date(at).toISOString(),
    expiresAt: new Date(at + MAIL_TTL_MS).toISOString(),
    usedAt: null,
  };
  box.push(mail);
  return mail;
}

export type MailCheck = { ok: true; mail: Mail } | { ok: false; reason: "unknown" | "used" | "expired" };

/**
 * Finds the mail a link token or a code belongs to. Only the newest mail of its kind counts:
 * sending again retires the earlier link.
 */
export function checkMail(box: Mail[], to: string, kind: MailKind, secret: { token: string } | { code: string }, at = Date.now()): MailCheck {
  const value = "token" in secret ? secret.token : secret.code;
  const mine = box.filter((m) => same(m.to, to) && m.kind === kind);
  const match = value ? mine.find((m) => ("token" in secret ? m.token : m.code) === value) : undefined;
  if (!match) return { ok: false, reason: "unknown" };
  if (match.usedAt) return { ok: false, reason: "used" };
  if (match !== mine.at(-1) || Date.parse(match.expiresAt) <= at) return { ok: false, reason: "expired" };
  return { ok: true, mail: match };
}

/** Spends every open mail of that kind to that address, so no second link works. */
export function spendMails(box: Mail[], to: string, kind: MailKind): void {
  for (const m of box) if (same(m.to, to) && m.kind === kind && !m.usedAt) m.usedAt = now();
}

/** Test control: makes matching mails expire now. */
export function expireMails(box: Mail[], filter: { to?: string; kind?: MailKind }): number {
  let n = 0;
  for (const m of box) {
    if ((filter.to && !same(m.to, filter.to)) || (filter.kind && m.kind !== filter.kind)) continue;
    m.expiresAt = new Date(Date.now() - 1).toISOString();
    n++;
  }
  return n;
}
