import { createHmac, randomBytes } from "node:crypto";
import { GraphQLError } from "graphql";
import type { Ctx } from "./access.ts";
import { userCookie } from "./auth.ts";
import { invitesSince, isMailAddress, sendInviteMail, type Mail } from "./mail.ts";
import { newId, now, type Rec, type Store } from "./store.ts";
import type { Root } from "./domain.ts";


export type TeamDeps = {
  store: Store;
  /** The signed-in user; throws the token error otherwise. */
  me: (ctx: Ctx) => Rec;
  /** Stores a record and pushes it to everyone concerned (plus `extra`). */
  publish: (type: string, r: Rec, extra?: string[]) => Rec;
  change: (type: string, id: string, fields: Record<string, unknown>, extra?: string[]) => Rec;
  /** Key of the referral tokens; a random one per process when unset. */
  affiliateSecret?: string;
};

// One per process, so tokens stay valid across resets of the store.
const PROCESS_SECRET = randomBytes(32).toString("hex");

/** One DNS label: lower-case letters, digits and inner hyphens, 1 to 63 long. A team's host is its `url` label. */
const HOST_LABEL = /^[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?$/;
export const isHostLabel = (v: unknown): v is string => typeof v === "string" && HOST_LABEL.test(v);

export const TEAM_ERRORS = {
  wrongTeam: "Wrong team",
  wrongUser: "Wrong user",
  badUrl: "The team address must be one host label: lower-case letters, digits and inner hyphens, at most 63",
  noEmail: "Email is required",
  badEmail: "Email invalid",
  tooManyInvites: "Too many invitations sent: try again in an hour",
  notAllowed: "Your role in this team does not allow this",
  badRole: "Unknown role",
  lastOwner: "A team keeps at least one owner",
} as const;

export const TEAM_ROLES = ["owner", "admin", "member"] as const;
export type TeamRole = (typeof TEAM_ROLES)[number];

/**
 * What each role may do: admins rename the team, change its assistant switches and manage people, roles and
 * integrations; only owners change the team's address and give or take the owner role.
 */
const MAY: Record<"invite" | "remove" | "setRole" | "setOwner" | "changeUrl" | "integrations" | "settings", readonly TeamRole[]> = {
  invite: ["owner", "admin"],
  remove: ["owner", "admin"],
  integrations: ["owner", "admin"],
  settings: ["owner", "admin"],
  setRole: ["owner", "admin"],
  setOwner: ["owner"],
  changeUrl: ["owner"],
};

/** Team fields that only owners and admins change. */
const SETTINGS_FIELDS = ["logo", "name", "ambientAnswers", "brainMention", "reportsAi", "meetingAssistant"] as const;

/**
 * A member's role. A team that keeps no roles yet is owned by its author; once it keeps them (from its first role
 * change or removal on), someone without a stored role is a member: authorship gives no role after a removal.
 */
export function roleOf(t: Rec, userId: string): TeamRole {
  const roles: { user: string; role: TeamRole }[] = t.roles ?? [];
  const stored = roles.find((r) => r.user === userId)?.role;
  if (stored) return stored;
  return !roles.length && t.author === userId ? "owner" : "member";
}

/**
 * The one rule for what a member does to another member: taking them off the team (`remove`) or giving them a role.
 * Managing people needs an owner or an admin; anything that gives or takes the owner role (removing an owner
 * included) needs an owner; the last owner always stays. Leaving needs no role, only another owner for an owner.
 */
export function allowOn(t: Rec, actorId: string, targetId: string, change: "remove" | TeamRole): void {
  const targetOwns = roleOf(t, targetId) === "owner";
  if (actorId !== targetId || change !== "remove") {
    allow(t, actorId, change === "remove" ? "remove" : "setRole");
    if (targetOwns || change === "owner") allow(t, actorId, "setOwner");
  }
  if (targetOwns && change !== "owner" && owners(t).length <= 1) throw new GraphQLError(TEAM_ERRORS.lastOwner);
}

/** Throws unless `userId`'s role in `t` allows `what`. */
export function allow(t: Rec, userId: string, what: keyof typeof MAY): void {
  if (!MAY[what].includes(roleOf(t, userId))) throw new GraphQLError(TEAM_ERRORS.notAllowed);
}

/** The team's roles with `userId` set to `role` (none: dropped), every member listed. */
function rolesWith(t: Rec, userId: string, role: TeamRole | null): { user: string; role: TeamRole }[] {
  const members: string[] = t.users ?? [];
  return members
    .filter((id) => id !== userId || role)
    .map((id) => ({ user: id, role: id === userId && role ? role : roleOf(t, id) }));
}

const owners = (t: Rec) => (t.users ?? []).filter((id: string) => roleOf(t, id) === "owner");

const b64url = (v: string | Buffer) => Buffer.from(v).toString("base64url");

/** An HS512 JSON Web Token over `claims`. */
export function signHs512(claims: Record<string, unknown>, secret: string): string {
  const head = `${b64url(JSON.stringify({ alg: "HS512", typ: "JWT" }))}.${b64url(JSON.stringify(claims))}`;
  return `${head}.${createHmac("sha512", secret).update(head).digest("base64url")}`;
}

/**
 * Invites an address into a team as `inviter`, whose role must allow it. Nobody joins without consent: an address
 * that is not a member waits as invited, with or without an account, until it accepts through its mail.
 */
export function inviteIntoTeam(d: Pick<TeamDeps, "store" | "publish" | "change">, t: Rec, inviter: Rec, email: unknown): { team: Rec; user: Rec } {
  allow(t, inviter.id, "invite");
  if (typeof email !== "string" || !email.trim()) throw new GraphQLError(TEAM_ERRORS.noEmail);
  const other = d.store.userForEmail(email, t.id);
  if ((t.users ?? []).includes(other.id)) return { team: d.publish("Team", t), user: other };
  const invited = (t.invited ?? []).filter((x: string) => x !== other.id);
  return { team: d.change("Team", t.id, { invited: [...invited, other.id] }, [other.id]), user: other };
}

/** Invitation mails one member may send per hour, from the members page and new conversations together. */
export const INVITES_PER_HOUR = 10;
const HOUR_MS = 3600_000;

/** Where an invitation mail leads: the sign-up page for a new address, the acceptance link for an account. */
export const ACCEPT_PATH = "/api/invitation";

/**
 * Checks a whole list of addresses before anyone is invited: the inviter's role, every address, and the hourly limit
 * for all the mails the list needs. Answers the addresses, trimmed and lower-cased, without repeats.
 */
export function checkInvites(store: Store, t: Rec, inviter: Rec, emails: unknown[]): string[] {
  allow(t, inviter.id, "invite");
  const addresses = [...new Set(emails.map((e) => (typeof e === "string" ? e.trim().toLowerCase() : "")))];
  if (addresses.some((a) => !a)) throw new GraphQLError(TEAM_ERRORS.noEmail);
  if (addresses.some((a) => !isMailAddress(a))) throw new GraphQLError(TEAM_ERRORS.badEmail);
  const mailed = addresses.filter((a) => {
    const known = store.userByEmail(a);
    return !known || !(t.users ?? []).includes(known.id);
  }).length;
  if (mailed && invitesSince(store.mailbox, inviter.id, Date.now() - HOUR_MS) + mailed > INVITES_PER_HOUR) {
    throw new GraphQLError(TEAM_ERRORS.tooManyInvites);
  }
  return addresses;
}

/**
 * Invites an address into a team as `inviter` and mails it its invitation, with `text` as the inviter's message and,
 * for a space invitation, the space it is for. A member of the team is answered as is, without a mail.
 */
export function inviteByMail(d: Pick<TeamDeps, "store" | "publish" | "change">, t: Rec, inviter: Rec, email: unknown, text?: unknown, space?: Rec): { team: Rec; user: Rec } {
  const [address] = checkInvites(d.store, t, inviter, [email]);
  const known = d.store.userByEmail(address);
  const member = !!known && (t.users ?? []).includes(known.id);
  const out = inviteIntoTeam(d, t, inviter, address);
  if (!member) {
    const name = [inviter.firstname, inviter.lastname].filter(Boolean).join(" ") || inviter.email;
    const account = !!(known?.isAuth && !known.deletedAt);
    sendInviteMail(d.store.mailbox, {
      to: address, from: { id: inviter.id, name }, team: t.name ?? "", teamId: t.id, invitedId: out.user.id, space: space?.id ?? null,
      spaceName: space?.name ?? null, text: typeof text === "string" ? text : null, accept: account ? ACCEPT_PATH : null,
    });
  }
  return out;
}

/** Store table of the invitation links members copy: `{ id: token, project, team, author, createdAt }`. */
export const INVITE_LINKS = "InviteLink";

/**
 * The invitation link a member copies for a space: a token the server made, the same one each time while it stands.
 * Only a member of a live shared space may make one.
 */
export function inviteLinkFor(store: Store, u: Rec, p: Rec): string {
  const t = store.get("Team", p.team);
  if (p.deletedAt || p.isPersonal || !t || !(t.users ?? []).includes(u.id) || !(p.users ?? []).includes(u.id)) throw new GraphQLError("Wrong Project");
  const held = store.list(INVITE_LINKS, (l) => l.project === p.id && l.author === u.id)[0];
  if (held) return held.id;
  return store.put(INVITE_LINKS, { id: randomBytes(16).toString("hex"), project: p.id, team: t.id, author: u.id, createdAt: now() }).id;
}

/**
 * The space an invitation link lets a new account join, or undefined: the link must be one the server made for that
 * space (when a space is named), and its maker still a member of the live space and of its team.
 */
export function spaceOfInviteLink(store: Store, token: unknown, project?: unknown): Rec | undefined {
  if (typeof token !== "string" || !token) return undefined;
  const link = store.get(INVITE_LINKS, token);
  if (!link || (project != null && project !== link.project)) return undefined;
  const p = store.get("Project", link.project);
  const t = p && store.get("Team", p.team);
  const ok = !!p && !p.deletedAt && !p.isPersonal && !!t && (p.users ?? []).includes(link.author) && (t.users ?? []).includes(link.author);
  return ok ? p : undefined;
}

/** The live invitation mail a token names, for `userId` when given; none when used, expired or unknown. */
export function invitationMail(store: Store, token: unknown, userId?: string): Mail | undefined {
  if (typeof token !== "string" || !token) return undefined;
  const mail = store.mailbox.find((m) => m.kind === "invite" && m.token === token && (!userId || m.invitedId === userId));
  return mail && !mail.usedAt && Date.parse(mail.expiresAt) > Date.now() ? mail : undefined;
}

/** The open invitation mails of a team to a user. */
const openInvitations = (store: Store, teamId: string, userId: string) =>
  store.mailbox.filter((m) => m.kind === "invite" && m.team === teamId && m.invitedId === userId && !m.usedAt && Date.parse(m.expiresAt) > Date.now());

/** An invitee joins the team and every space its open invitations were for; those mails are spent. */
function joinInvitedTeam(d: Pick<TeamDeps, "store" | "change">, u: Rec, t: Rec, taken?: Mail): void {
  const open = [...new Set([...(taken ? [taken] : []), ...openInvitations(d.store, t.id, u.id)])];
  for (const m of open) m.usedAt = now();
  d.change("Team", t.id, { users: [...(t.users ?? []), u.id], invited: (t.invited ?? []).filter((x: string) => x !== u.id) }, [u.id]);
  // Only members are in spaces: an invitee joins the spaces it was invited to once it is one.
  for (const id of new Set(open.map((m) => m.space).filter(Boolean))) {
    const p = d.store.get("Project", id);
    if (p && !p.deletedAt && p.team === t.id && !(p.users ?? []).includes(u.id)) d.change("Project", p.id, { users: [...(p.users ?? []), u.id] });
  }
  if (!u.team || !d.store.get("Team", u.team)?.users?.includes(u.id)) d.store.put("User", { id: u.id, team: t.id });
}

/**
 * Takes an invitation by its mail: the invited user joins the team (and the spaces it was invited to). Answers the
 * user, or null when the mail's invitation no longer stands.
 */
export function takeInvitation(d: Pick<TeamDeps, "store" | "change">, mail: Mail | undefined): Rec | null {
  const u = mail && d.store.get("User", mail.invitedId);
  const t = mail && d.store.get("Team", mail.team);
  if (!mail || !u || u.deletedAt || !t || !(t.invited ?? []).includes(u.id)) return null;
  joinInvitedTeam(d, u, t, mail);
  return d.store.get("User", u.id)!;
}

/** A user whose address has just been proved takes every invitation that waits for it: it joins each inviting team. */
export function takeOpenInvitations(d: Pick<TeamDeps, "store" | "change">, userId: string): void {
  for (const t of d.store.list("Team", (t) => (t.invited ?? []).includes(userId))) joinInvitedTeam(d, d.store.get("User", userId)!, t);
}

export function teamRoots(d: TeamDeps): { Query: Record<string, Root>; Mutation: Record<string, Root> } {
  const { store, me, publish, change } = d;
  const secret = d.affiliateSecret || PROCESS_SECRET;
  const fail = (text: string) => new GraphQLError(text);
  const without = (xs: string[] | undefined, id: string) => (xs ?? []).filter((x) => x !== id);

  const memberOf = (u: Rec, teamId: string) => {
    const t = store.get("Team", teamId);
    if (!t || !(t.users ?? []).includes(u.id)) throw fail(TEAM_ERRORS.wrongTeam);
    return t;
  };

  /** Makes `teamId` the user's current team; the caller's `user` cookie follows, as the client keys its cache by it. */
  const makeCurrent = (ctx: Ctx, userId: string, teamId: string | null) => {
    const u = change("User", userId, { team: teamId });
    if (ctx.transport === "http" && ctx.auth.ok && ctx.auth.userId === userId) ctx.setCookies.push(userCookie(u, ctx.cookieScope));
    return u;
  };

  /** Takes a user off a team; one whose current team it was moves to another team of theirs, or to none. */
  const drop = (ctx: Ctx, t: Rec, userId: string, fields: Record<string, unknown> = {}) => {
    const roles = rolesWith(t, userId, null);
    const out = change("Team", t.id, { ...fields, roles, users: without(t.users, userId), invited: without(t.invited, userId) }, [userId]);
    // Access ends with membership: out of every space and private conversation of the team, each pushed to the one
    // who leaves too, so its screens let go of them.
    for (const p of store.list("Project", (p) => p.team === t.id && (p.users ?? []).includes(userId))) change("Project", p.id, { users: without(p.users, userId) }, [userId]);
    for (const c of store.list("Privat", (c) => c.team === t.id && (c.users ?? []).includes(userId))) change("Privat", c.id, { users: without(c.users, userId) }, [userId]);
    const u = store.get("User", userId);
    if (u && u.team === t.id) {
      const next = store.list("Team", (x) => x.id !== t.id && (x.users ?? []).includes(userId))[0];
      makeCurrent(ctx, userId, next?.id ?? null);
    }
    return out;
  };

  const Query: Record<string, Root> = {
    getReferralToken: (_, ctx) => {
      const u = me(ctx);
      return signHs512({ ProductId: "tessarune", UserId: u.email, iat: Math.floor(Date.now() / 1000) }, secret);
    },
  };

  const Mutation: Record<string, Root> = {
    setTeam: ({ name, logo }, ctx) => {
      const u = me(ctx);
      const t = store.put("Team", {
        id: newId(), name: name ?? null, logo: logo ?? null, url: null, users: [u.id], invited: [], author: u.id, storage: 0,
        roles: [{ user: u.id, role: "owner" }],
        createdAt: now(), updatedAt: now(),
      });
      makeCurrent(ctx, u.id, t.id);
      return publish("Team", t);
    },
    updateTeam: (a, ctx) => {
      const u = me(ctx);
      const t = memberOf(u, a.team);
      if (a.url !== undefined && !isHostLabel(a.url)) throw fail(TEAM_ERRORS.badUrl);
      if (a.url !== undefined && a.url !== t.url) allow(t, u.id, "changeUrl");
      if (SETTINGS_FIELDS.some((k) => a[k] !== undefined && a[k] !== t[k])) allow(t, u.id, "settings");
      if (a.kick != null) allowOn(t, u.id, a.kick, "remove");
      if (a.user != null && a.user !== u.id) throw fail(TEAM_ERRORS.wrongUser);
      if (a.kick != null && !(t.users ?? []).includes(a.kick) && !(t.invited ?? []).includes(a.kick)) throw fail(TEAM_ERRORS.wrongUser);
      // `type` names no team field: it is accepted and has no effect here.
      const fields: Record<string, unknown> = {};
      for (const k of ["logo", "url", "name", "ambientAnswers", "brainMention", "reportsAi", "meetingAssistant"]) {
        if (a[k] !== undefined) fields[k] = a[k];
      }
      const out = a.kick != null ? drop(ctx, t, a.kick, fields) : change("Team", t.id, fields);
      if (a.user != null) makeCurrent(ctx, a.user, t.id);
      return out;
    },
    leaveTeam: ({ team }, ctx) => {
      const u = me(ctx);
      const t = memberOf(u, team);
      allowOn(t, u.id, u.id, "remove");
      return drop(ctx, t, u.id);
    },
    addUserTeam: ({ email, id, text }, ctx) => {
      // `text` is the inviter's message in the mail; `type` names no kind of invitation here and has no effect.
      const u = me(ctx);
      return inviteByMail(d, memberOf(u, id ?? u.team), u, email, text).team;
    },
    removeUserTeam: ({ user, team }, ctx) => {
      const u = me(ctx);
      const t = memberOf(u, team);
      if (!(t.users ?? []).includes(user) && !(t.invited ?? []).includes(user)) throw fail(TEAM_ERRORS.wrongUser);
      allowOn(t, u.id, user, "remove");
      return drop(ctx, t, user);
    },
    setTeamRole: ({ team, user, role }, ctx) => {
      const u = me(ctx);
      const t = memberOf(u, team);
      allow(t, u.id, "setRole");
      if (!TEAM_ROLES.includes(role)) throw fail(TEAM_ERRORS.badRole);
      if (!(t.users ?? []).includes(user)) throw fail(TEAM_ERRORS.wrongUser);
      allowOn(t, u.id, user, role);
      return change("Team", t.id, { roles: rolesWith(t, user, role) });
    },
  };

  return { Query, Mutation };
}
