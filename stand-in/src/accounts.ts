import { GraphQLError } from "graphql";
import type { Access, Ctx } from "./access.ts";
import { randomBytes } from "node:crypto";
import { clearedCookies, COOKIES, Sessions, sessionCookies, signupCookie, tokenError } from "./auth.ts";
import type { Changes } from "./changes.ts";
import type { Root } from "./domain.ts";
import { checkMail, isMailAddress, MAIL_ERRORS, MAIL_TTL_MS, mailsWithinHour, sendMail, spendMails, VERIFY_MAILS_PER_HOUR } from "./mail.ts";
import { given, uniq } from "./records.ts";
import { checkPassword, hashPassword, newId, now, type Rec, type Store } from "./store.ts";
import { createDefaultStates } from "./tasks.ts";
import { invitationMail, spaceOfInviteLink, takeInvitation, takeOpenInvitations } from "./teams.ts";

/** Store table of sign-ups waiting for their address to be verified (for addresses that already had a record). */
export const SIGNUPS = "SignupRequest";

export type AccountDeps = { store: Store; sessions: Sessions; access: Access; change: Changes["change"] };

const fail = (text: string) => new GraphQLError(text);

export const ACCOUNT_ERRORS = {
  emailInUse: "Email already in use",
  badEmail: "Email invalid",
  badInvitation: "This invitation is not valid",
  wrongUser: "Wrong user",
} as const;

/** Sign-in, sign-up, verification and recovery, and the caller's own account. */
export function accountRoots({ store, sessions, access, change }: AccountDeps): { Query: Record<string, Root>; Mutation: Record<string, Root> } {
  const { me } = access;

  const signIn = (ctx: Ctx, u: Rec) => {
    if (ctx.transport !== "http") throw fail("Sign-in needs an HTTP request");
    const tokens = sessions.issue(u.id);
    ctx.setCookies.push(...sessionCookies(u, tokens, ctx.cookieScope));
    // The rest of the answer is read as the one who just signed in.
    ctx.auth = { ok: true, userId: u.id };
    store.put("User", { id: u.id, logged: true });
    return { token: tokens.access, user: u };
  };
  const mail = (to: string, kind: "verify" | "recover" | "change") => sendMail(store.mailbox, to, kind);
  /** Another live account than `self` signs in with `email`. */
  const takenBy = (email: string, self?: string) => {
    const other = store.userByEmail(email);
    return !!other && !other.deletedAt && other.id !== self;
  };

  /** A change of sign-in address waiting for its code: applied once the code mailed to the new address comes back. */
  const confirmChange = (ctx: Ctx, email: string, secret: { token: string } | { code: string }) => {
    const check = checkMail(store.mailbox, email, "change", secret);
    if (!check.ok) return null;
    const u = store.get("User", check.mail.changes);
    if (!u || u.deletedAt || u.pendingEmail !== email.trim().toLowerCase()) return null;
    // Someone else may have taken the address meanwhile.
    if (takenBy(email, u.id)) throw fail(ACCOUNT_ERRORS.emailInUse);
    spendMails(store.mailbox, email, "change");
    return signIn(ctx, change("User", u.id, { email: u.pendingEmail, pendingEmail: null }));
  };

  /** E-mail verification by the mailed link's token or code; a link answers why it no longer works. */
  const verifyByMail = (ctx: Ctx, email: string, secret: { token: string } | { code: string }) => {
    const u = store.userByEmail(email);
    const byLink = "token" in secret;
    if (!u || u.deletedAt) {
      const changed = confirmChange(ctx, email, secret);
      if (changed) return changed;
      if (byLink) throw fail(MAIL_ERRORS.noUser);
      return null;
    }
    const check = checkMail(store.mailbox, u.email, "verify", secret);
    if (!check.ok) {
      if (!byLink || check.reason === "unknown") return null;
      throw fail(check.reason === "used" || u.isAuth ? MAIL_ERRORS.used : MAIL_ERRORS.expired);
    }
    spendMails(store.mailbox, u.email, "verify");
    // A sign-up that waited for this address applies only in the browser that made it: whoever else verifies owns
    // the address, but not the password someone chose for it.
    const waiting = store.get(SIGNUPS, ctx.cookies[COOKIES.signup]);
    if (waiting && waiting.email === u.email && Date.parse(waiting.expiresAt) > Date.now()) {
      store.put("User", { id: u.id, firstname: waiting.firstname, lastname: waiting.lastname, profileImg: waiting.profileImg ?? u.profileImg ?? null, login: waiting.login, updatedAt: now() });
      store.passwords.set(u.id, waiting.password);
      const p = spaceOfInviteLink(store, waiting.link);
      if (p) joinTeamAndSpace(u.id, p);
    }
    for (const r of store.list(SIGNUPS, (r) => r.email === u.email)) store.table(SIGNUPS).delete(r.id);
    if (ctx.cookies[COOKIES.signup]) ctx.setCookies.push(signupCookie(null, ctx.cookieScope));
    // The address is proved, so its invitations are taken; someone in no team at all gets a team of their own.
    takeOpenInvitations({ store, change }, u.id);
    const after = store.put("User", { id: u.id, isAuth: true });
    if (!teamsOf(u.id).length) ownTeam(after);
    return signIn(ctx, store.get("User", u.id)!);
  };

  const teamsOf = (userId: string) => store.list("Team", (t) => (t.users ?? []).includes(userId));
  /** Joins a new account into the team of a space it was invited into by link, and the space. */
  const joinTeamAndSpace = (userId: string, p: Rec) => {
    const t = store.get("Team", p.team)!;
    store.put("Team", { id: t.id, users: uniq([...(t.users ?? []), userId]), invited: (t.invited ?? []).filter((x: string) => x !== userId) });
    store.put("Project", { id: p.id, users: uniq([...(p.users ?? []), userId]) });
    const u = store.get("User", userId)!;
    if (!u.team || !(store.get("Team", u.team)?.users ?? []).includes(userId)) store.put("User", { id: userId, team: t.id });
  };
  /** A team of one's own, with a personal space: for someone who signed up without an invitation. */
  const ownTeam = (u: Rec) => {
    const t = store.put("Team", {
      id: newId(), name: `${u.firstname ?? "My"}'s team`, url: null, users: [u.id], invited: [], createdAt: now(),
      author: u.id, roles: [{ user: u.id, role: "owner" }],
    });
    store.put("User", { id: u.id, team: t.id });
    const personal = store.put("Project", { name: `${u.firstname ?? "My"}'s space`, isPersonal: true, users: [u.id], team: t.id, position: 1, createdAt: now(), deletedAt: null });
    createDefaultStates(store, personal.id);
    return t;
  };

  const Query: Record<string, Root> = {
    checkEmail: ({ email }) => {
      const u = store.userByEmail(email);
      if (!u || u.deletedAt) return "No Registered";
      if (!u.isAuth) return store.passwords.has(u.id) ? "Pending Authentication" : "Pending Registration";
      return JSON.stringify({ id: u.id, firstname: u.firstname, lastname: u.lastname, profileImg: u.profileImg ?? null });
    },
    verifyAccount: ({ email, token }, ctx) => verifyByMail(ctx, email, { token }),
    verifyAccountCode: ({ email, code }, ctx) => verifyByMail(ctx, email, { code }),
    // Signed-out pages read a fixed few fields: a pre-created account's address (its invitation page fills it in),
    // anyone's name and picture, a space's name and logo. Nothing else of the record, and no relation.
    getUserBasic: ({ id }) => {
      const u = store.get("User", id);
      if (!u || u.deletedAt) return null;
      const face = { id: u.id, firstname: u.firstname ?? null, lastname: u.lastname ?? null, profileImg: u.profileImg ?? null };
      return u.isAuth ? face : { ...face, email: u.email ?? null };
    },
    getProjectBasic: ({ id }) => {
      const p = store.get("Project", id);
      return p && !p.deletedAt ? { id: p.id, name: p.name ?? null, logo: p.logo ?? null, color: p.color ?? null } : null;
    },
    getUser: (_, ctx) => me(ctx),
  };

  const Mutation: Record<string, Root> = {
    login: ({ email, password, project }, ctx) => {
      const u = store.userByEmail(email);
      if (!u || u.deletedAt) throw fail("No such user found");
      if (!u.isAuth || !checkPassword(password ?? "", store.passwords.get(u.id))) throw fail("Wrong password");
      // An invitation page signs in with its space: the user joins it when it is one the user may join.
      const p = project ? store.get("Project", project) : undefined;
      if (access.mayJoin(u, p) && !(p.users ?? []).includes(u.id)) change("Project", p.id, { users: [...(p.users ?? []), u.id] });
      return signIn(ctx, u);
    },
    logout: (_, ctx) => {
      sessions.revoke(ctx.cookies[COOKIES.access], ctx.cookies[COOKIES.refresh]);
      ctx.setCookies.push(...clearedCookies(ctx.cookieScope));
      return true;
    },
    refreshToken: (_, ctx) => {
      const r = sessions.rotate(ctx.cookies[COOKIES.refresh]);
      const u = r && store.get("User", r.userId);
      if (!r || !u || u.deletedAt) {
        // The session cannot go on: the browser must stop counting as signed in.
        ctx.setCookies.push(...clearedCookies(ctx.cookieScope));
        throw tokenError("badRefresh");
      }
      ctx.setCookies.push(...sessionCookies(u, r, ctx.cookieScope));
      ctx.auth = { ok: true, userId: u.id };
      return { token: r.access, user: u };
    },
    setUserBasic: (a, ctx) => {
      if (!a.email || !a.password) throw fail("Email and password are required");
      const email = String(a.email).trim().toLowerCase();
      const existing = store.userByEmail(email);
      if (existing?.isAuth) throw fail(ACCOUNT_ERRORS.emailInUse);
      // A space is joined at sign-up only through an invitation link the server made, never by ids alone.
      const p = a.project != null || a.invited != null ? spaceOfInviteLink(store, a.invited, a.project) : undefined;
      if ((a.project != null || a.invited != null) && !p) throw fail(ACCOUNT_ERRORS.badInvitation);
      if (mailsWithinHour(store.mailbox, email, "verify") >= VERIFY_MAILS_PER_HOUR) throw fail(MAIL_ERRORS.tooMany);
      if (existing && !existing.deletedAt) {
        // An address that already has a record (an invitee's, or a sign-up not verified yet): nothing of it changes
        // until the address's owner verifies it, and the sign-up applies only in this browser (see verification).
        const id = randomBytes(16).toString("hex");
        store.put(SIGNUPS, {
          id, email, password: hashPassword(a.password), firstname: a.firstname ?? null, lastname: a.lastname ?? null,
          profileImg: a.profileImg ?? null, login: a.login ?? "email", link: p ? a.invited : null,
          expiresAt: new Date(Date.now() + MAIL_TTL_MS).toISOString(),
        });
        ctx.setCookies.push(signupCookie(id, ctx.cookieScope));
        mail(email, "verify");
        return { token: null, user: existing };
      }
      // A removed account's address starts afresh on the same record.
      const u = store.put("User", {
        ...(existing ? { id: existing.id, deletedAt: null } : {}), email, firstname: a.firstname, lastname: a.lastname, profileImg: a.profileImg ?? null, login: a.login ?? "email",
        isAuth: false, logged: false, language: "en", theme: "default", createdAt: now(), updatedAt: now(),
      });
      store.passwords.set(u.id, hashPassword(a.password));
      // Invited by a link: the link's team and space; anyone else gets a team of their own.
      if (p) joinTeamAndSpace(u.id, p);
      else ownTeam(u);
      mail(u.email, "verify");
      return { token: null, user: store.get("User", u.id) };
    },
    // A pending invitation is taken only with its mail's token: the mail reached the address, so it counts as verified.
    ediUserBasic: (a, ctx) => {
      const u = store.get("User", a.id);
      if (!u || u.isAuth || u.deletedAt) throw fail(ACCOUNT_ERRORS.wrongUser);
      const mail = invitationMail(store, a.token, u.id);
      if (!mail) throw fail(ACCOUNT_ERRORS.badInvitation);
      if (a.email != null && a.email.trim().toLowerCase() !== u.email) throw fail(ACCOUNT_ERRORS.badInvitation);
      store.put("User", { ...given(a, ["id", "password", "email", "token"]), id: u.id, isAuth: true, updatedAt: now() });
      store.passwords.set(u.id, hashPassword(a.password));
      // The inviting team takes its invitee in, and the mail is spent.
      if (!takeInvitation({ store, change }, mail)) mail.usedAt = now();
      return signIn(ctx, store.get("User", u.id)!);
    },
    forgotPassword: ({ email }) => {
      const u = store.userByEmail(email);
      if (!u || u.deletedAt) throw fail("No such user found");
      mail(u.email, "recover");
      return true;
    },
    updatePassword: ({ email, password, token }, ctx) => {
      const u = store.userByEmail(email);
      if (!u || u.deletedAt || !checkMail(store.mailbox, u.email, "recover", { token }).ok) throw fail(MAIL_ERRORS.badToken);
      spendMails(store.mailbox, u.email, "recover");
      store.passwords.set(u.id, hashPassword(password));
      return signIn(ctx, u);
    },
    resendEmail: ({ email }) => {
      const u = store.userByEmail(email);
      if (!u || u.isAuth || u.deletedAt) return false;
      if (mailsWithinHour(store.mailbox, u.email, "verify") >= VERIFY_MAILS_PER_HOUR) throw fail(MAIL_ERRORS.tooMany);
      mail(u.email, "verify");
      return true;
    },
    removeAccount: (_, ctx) => {
      const u = me(ctx);
      store.put("User", { id: u.id, deletedAt: now() });
      // Every session of the account ends, with the sockets it opened.
      sessions.revokeAll(u.id);
      ctx.setCookies.push(...clearedCookies(ctx.cookieScope));
      return true;
    },
    ediUser: (a, ctx) => {
      const u = me(ctx);
      if (a.id !== u.id) throw fail("Wrong user");
      if (a.password) {
        // A new password only with the current one.
        if (!checkPassword(a.currentPassword ?? "", store.passwords.get(u.id))) throw fail("Wrong password");
        store.passwords.set(u.id, hashPassword(a.password));
      }
      const fields = given(a, ["id", "password", "currentPassword", "resume", "project", "email"]);
      // A new sign-in address changes nothing until the code mailed to it comes back (`verifyAccountCode`).
      const email = typeof a.email === "string" ? a.email.trim().toLowerCase() : null;
      if (email && email !== u.email) {
        if (!isMailAddress(email)) throw fail(ACCOUNT_ERRORS.badEmail);
        if (takenBy(email, u.id)) throw fail(ACCOUNT_ERRORS.emailInUse);
        store.put("User", { id: u.id, pendingEmail: email });
        mail(email, "change").changes = u.id;
      }
      if (a.onboardingChecklist) fields.onboardingChecklist = { ...(u.onboardingChecklist ?? {}), ...given(a.onboardingChecklist) };
      return change("User", u.id, fields);
    },
    ediUserLanguage: ({ id, language }, ctx) => {
      const u = me(ctx);
      if (id !== u.id) throw fail("Wrong user");
      return change("User", u.id, { language });
    },
    // The browser's push token: the product's server sends pushes to it; here it is only kept.
    setIdbrowser: ({ token }, ctx) => {
      const u = me(ctx);
      if (typeof token !== "string" || !token) throw fail("A token is required");
      store.put("User", { id: u.id, idBrowser: token });
      return true;
    },
  };

  return { Query, Mutation };
}
