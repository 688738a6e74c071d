import { randomBytes, randomInt } from "node:crypto";
import { now } from "./store.ts";

export type MailKind = "verify" | "recover" | "invite" | "change";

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
  /** Invitations: who sent it, and the mail's HTML as it would go out. */
  from?: string;
  html?: string;
  /** Invitations: the team, the invited user's record and the space it is for, if any. */
  team?: string;
  invitedId?: string;
  space?: string | null;
  /** When wrong codes or tokens were tried while this was the address's open mail. */
  missedAt?: number[];
  /** E-mail changes: the account whose address changes to `to` once the code is entered. */
  changes?: string;
};

export const MAIL_TTL_MS = 24 * 3600_000;

/** Error texts the client judges by: it matches "Link used" and "No such user". */
export const MAIL_ERRORS = {
  used: "Link used",
  noUser: "No such user",
  expired: "Link expired",
  badToken: "Invalid or expired token",
  tooMany: "Too many mails sent to this address: try again in an hour",
} as const;

const LINK_PATH: Record<Exclude<MailKind, "invite">, string> = { verify: "/signup/verify", recover: "/signup/recover", change: "/signup/verify" };

const same = (a: string, b: string) => a.trim().toLowerCase() === b.trim().toLowerCase();

export function sendMail(box: Mail[], to: string, kind: Exclude<MailKind, "invite">, at = Date.now()): Mail {
  const token = randomBytes(16).toString("hex");
  const query = new URLSearchParams({ email: to, token });
  const mail: Mail = {
    to,
    kind,
    token,
    code: kind !== "recover" ? String(randomInt(0, 1_000_000)).padStart(6, "0") : undefined,
    link: `${LINK_PATH[kind]}?${query}`,
    at: new Date(at).toISOString(),
    expiresAt: new Date(at + MAIL_TTL_MS).toISOString(),
    usedAt: null,
  };
  box.push(mail);
  return mail;
}

export type MailCheck = { ok: true; mail: Mail } | { ok: false; reason: "unknown" | "used" | "expired" };

/** Wrong codes or tokens an address takes per kind of mail within an hour; past them every mail of that kind is dead. */
export const MAIL_MISSES = 5;
/** Verification mails one address may be sent within an hour, sign-ups and resends together. */
export const VERIFY_MAILS_PER_HOUR = 5;
const HOUR_MS = 3600_000;

const mailsTo = (box: Mail[], to: string, kind: MailKind) => box.filter((m) => same(m.to, to) && m.kind === kind);

/** Wrong tries against an address's mails of one kind within the last hour, whichever mail each was made against. */
const recentMisses = (box: Mail[], to: string, kind: MailKind, at: number) =>
  mailsTo(box, to, kind).reduce((n, m) => n + (m.missedAt ?? []).filter((t) => t > at - HOUR_MS).length, 0);

/** How many mails of a kind went to an address within the last hour. */
export const mailsWithinHour = (box: Mail[], to: string, kind: MailKind, at = Date.now()): number =>
  mailsTo(box, to, kind).filter((m) => Date.parse(m.at) > at - HOUR_MS).length;

/**
 * Finds the mail a link token or a code belongs to. Only the newest mail of its kind counts: sending again retires
 * the earlier link. Wrong tries count per address across its mails, so a fresh mail does not start the count again.
 */
export function checkMail(box: Mail[], to: string, kind: MailKind, secret: { token: string } | { code: string }, at = Date.now()): MailCheck {
  const value = "token" in secret ? secret.token : secret.code;
  const mine = mailsTo(box, to, kind);
  const match = value ? mine.find((m) => ("token" in secret ? m.token : m.code) === value) : undefined;
  const newest = mine.at(-1);
  if (!match) {
    if (newest && !newest.usedAt) {
      newest.missedAt = [...(newest.missedAt ?? []), at];
      // The mail open now dies for good; the others of the hour are dead while the misses last.
      if (recentMisses(box, to, kind, at) >= MAIL_MISSES) newest.expiresAt = new Date(Math.min(at, Date.parse(newest.expiresAt)) - 1).toISOString();
    }
    return { ok: false, reason: "unknown" };
  }
  if (match.usedAt) return { ok: false, reason: "used" };
  if (match !== newest || Date.parse(match.expiresAt) <= at || recentMisses(box, to, kind, at) >= MAIL_MISSES) return { ok: false, reason: "expired" };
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

// An address the server will write to: no quoting, no brackets, a dotted host name.
const ADDRESS = /^[^<>()[\]\\.,;:\s@"]+(?:\.[^<>()[\]\\.,;:\s@"]+)*@(?:[a-z0-9-]+\.)+[a-z]{2,}$/i;

export const isMailAddress = (v: unknown): v is string => typeof v === "string" && v.length <= 254 && ADDRESS.test(v);

const HTML_ESCAPES: Record<string, string> = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" };

/** Text made safe to stand in HTML, text or attribute alike. */
export const escapeHtml = (text: string): string => text.replace(/[&<>"']/g, (c) => HTML_ESCAPES[c]);

export type Invitation = {
  to: string; from: { id: string; name: string }; team: string; teamId?: string; invitedId: string; text?: string | null;
  space?: string | null; spaceName?: string | null;
  /** For an address that has an account: the server path that takes the invitation by the mail's token. */
  accept?: string | null;
};

/** The mail that invites an address into a team with a first message; everything the sender chose is escaped. */
export function sendInviteMail(box: Mail[], inv: Invitation, at = Date.now()): Mail {
  const token = randomBytes(16).toString("hex");
  // A new address completes its pre-made account on the sign-up page, which hands the token back with the form.
  const link = inv.accept
    ? `${inv.accept}?${new URLSearchParams({ token })}`
    : `/signup/user/u/${encodeURIComponent(inv.invitedId)}?${new URLSearchParams({ token })}`;
  const text = inv.text?.trim();
  const where = inv.spaceName ? `${escapeHtml(inv.spaceName)} in ${escapeHtml(inv.team)}` : escapeHtml(inv.team);
  const html = [
    `<p>${escapeHtml(inv.from.name)} invited you to ${where} on Tessarune.</p>`,
    ...(text ? [`<blockquote>${escapeHtml(text)}</blockquote>`] : []),
    `<p><a href="${escapeHtml(link)}">Join ${escapeHtml(inv.team)}</a></p>`,
    `<p>This invitation was sent to ${escapeHtml(inv.to)}.</p>`,
  ].join("\n");
  const mail: Mail = {
    to: inv.to,
    kind: "invite",
    token,
    link,
    at: new Date(at).toISOString(),
    expiresAt: new Date(at + MAIL_TTL_MS).toISOString(),
    usedAt: null,
    from: inv.from.id,
    html,
    team: inv.teamId,
    invitedId: inv.invitedId,
    space: inv.space ?? null,
  };
  box.push(mail);
  return mail;
}

/** How many invitations `from` has sent since `since` (ms). */
export const invitesSince = (box: Mail[], from: string, since: number): number =>
  box.filter((m) => m.kind === "invite" && m.from === from && Date.parse(m.at) > since).length;
