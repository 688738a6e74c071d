type ReferralWindow = Window & {
  gr?: (...args: unknown[]) => void;
  referralWidget?: { show: () => void };
};

export const AFFILIATE_PRODUCT_ID = 'tessarune';
const POLL_MS = 300;
const GIVE_UP_MS = 10000;
// One load per page: a second click while the widget is still coming starts nothing.
const loading = new WeakSet<object>();

export interface ReferralUser {
  email?: string | null;
  firstname?: string | null;
  lastname?: string | null;
}

/**
 * Opens the affiliate service's referral widget. The widget's token is signed
 * by our server with the affiliate secret; the client only passes it on. Never
 * rejects: a refused or empty token, or a widget that never appears, ends this
 * attempt and the next click starts afresh.
 */
export async function openReferralWidget(
  user: ReferralUser | null | undefined,
  team: { id?: string | null; name?: string | null } | null | undefined,
  fetchToken: () => Promise<string | null | undefined>,
  win: ReferralWindow = window,
): Promise<void> {
  if (win.referralWidget) {
    win.referralWidget.show();
    return;
  }
  if (!user?.email || typeof win.gr !== 'function' || loading.has(win)) return;
  loading.add(win);
  let token: string | null | undefined;
  try {
    token = await fetchToken();
  } catch (e) {
    console.warn('The referral widget has no token:', e);
  }
  if (!token || typeof win.gr !== 'function') {
    loading.delete(win);
    return;
  }
  win.gr('loadReferralWidget', {
    product_id: AFFILIATE_PRODUCT_ID,
    auth_token: token,
    user_details: {
      email: user.email,
      first_name: user.firstname ?? '',
      last_name: user.lastname ?? '',
      company_id: team?.id ?? '',
      company_name: team?.name ?? '',
    },
  });
  const started = Date.now();
  const timer = win.setInterval(() => {
    if (win.referralWidget) {
      win.clearInterval(timer);
      loading.delete(win);
      win.referralWidget.show();
    } else if (Date.now() - started >= GIVE_UP_MS) {
      win.clearInterval(timer);
      loading.delete(win);
    }
  }, POLL_MS);
}
