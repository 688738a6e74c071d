import { useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { detectPlatform } from "../../utils/platform";
import { Button } from "../../vestrel";
import { deepLink, storeUrl, withoutToken } from "./auth-rules";
import { AuthLayout, AuthLeftPanel, AuthRightPanel } from "./components";
import { handoffValues } from "./handoff-values";

export const STORE_FALLBACK_MS = 2500;
const FRAME_LIFETIME_MS = 1000;

/** Page-level effects behind one seam so tests can observe them. */
export const handoff = {
  go(url: string): void {
    window.location.href = url;
  },
};

/**
 * Reads the hand-off values once. A token reached through a navigation inside the client is then taken out of
 * the address so it does not linger in history; on a page load start-up has done that already.
 */
function useHandoffValues(): { token: string | null; email: string | null } {
  const [values] = useState(handoffValues);
  useEffect(() => {
    if (new URLSearchParams(window.location.search).has("token")) {
      window.history.replaceState(window.history.state, "", withoutToken(window.location.href));
    }
  }, []);
  return values;
}

function openApp(platform: "ios" | "android", link: string): void {
  if (platform === "ios") {
    const frame = document.createElement("iframe");
    frame.style.display = "none";
    frame.src = link;
    document.body.appendChild(frame);
    setTimeout(() => frame.remove(), FRAME_LIFETIME_MS);
  } else {
    handoff.go(link);
  }
}

export default function Redirect() {
  const navigate = useNavigate();
  const [platform] = useState(detectPlatform);
  const { token, email } = useHandoffValues();
  const link = deepLink(token, email);
  const tried = useRef(false);
  const left = useRef(false);

  useEffect(() => {
    if (platform === "desktop") {
      navigate("/", { replace: true });
      return;
    }
    // Losing focus or visibility means the app (or the browser's prompt for it) took over.
    const onHidden = () => {
      if (document.hidden) left.current = true;
    };
    const onBlur = () => {
      left.current = true;
    };
    document.addEventListener("visibilitychange", onHidden);
    window.addEventListener("blur", onBlur);
    if (!tried.current) {
      tried.current = true;
      openApp(platform, link);
    }
    const timer = setTimeout(() => {
      const store = storeUrl(platform);
      if (!left.current && !document.hidden && store) handoff.go(store);
    }, STORE_FALLBACK_MS);
    return () => {
      clearTimeout(timer);
      document.removeEventListener("visibilitychange", onHidden);
      window.removeEventListener("blur", onBlur);
    };
  }, [platform, link, navigate]);

  if (platform === "desktop") {
    return (
      <AuthLayout data-testid="redirect">
        <AuthRightPanel>
          <div className="flex flex-col items-center gap-2 text-center">
            <h1 className="text-xl font-semibold">Redirecting to Tessarune</h1>
            <p className="text-sm text-secondaryText">Redirecting you now...</p>
          </div>
        </AuthRightPanel>
      </AuthLayout>
    );
  }

  const store = storeUrl(platform);
  return (
    <AuthLayout data-testid="redirect">
      <AuthLeftPanel />
      <AuthRightPanel>
        <div className="flex w-full max-w-sm flex-col items-center gap-4 text-center">
          <img src="/images/complex/PasswordRecovery.svg" alt="" className="h-32" />
          <h1 className="text-xl font-semibold">Open Tessarune</h1>
          <p className="text-sm text-secondaryText">Tap to open the app or download it from the store.</p>
          <Button variant="primary" width="full" className="w-full" onClick={() => openApp(platform, link)}>
            Open the Tessarune App
          </Button>
          {store && (
            <Button variant="secondary" width="full" className="w-full" onClick={() => handoff.go(store)}>
              {platform === "ios" ? "Download on App Store" : "Download on Google Play"}
            </Button>
          )}
        </div>
      </AuthRightPanel>
    </AuthLayout>
  );
}
