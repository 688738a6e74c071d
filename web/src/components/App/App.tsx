import { Suspense, useEffect, type ReactNode } from 'react';
import { Navigate, Route, Routes, useLocation } from 'react-router';
import { hasUsableSession, isSignedIn } from '../../utils/cookies';
import { isMobile } from '../../utils/platform';
import { isDashboardRoute } from '../../utils/routes';
import { ChunkErrorBoundary } from './ChunkErrorBoundary';
import { PageViews } from './PageViews';
import * as Screens from './screens';

/** Replaces the current history entry, keeping the query string. */
function RedirectKeepingQuery({ to }: { to: string }) {
  const { search } = useLocation();
  return <Navigate to={`${to}${search}`} replace />;
}

/** The route table: every address of the client, its guards and redirects. */
export function App({ onReady }: { onReady?: () => void }) {
  const { pathname } = useLocation();
  const signedIn = isSignedIn();
  const phone = isMobile();

  useEffect(() => {
    if (!isDashboardRoute(pathname)) onReady?.();
  }, [pathname, onReady]);

  // Signed-out pages: a signed-in desktop visitor goes into the workspace, but
  // only with a session it can use.
  const signedOut = (screen: ReactNode) => (!hasUsableSession() || phone ? screen : <RedirectKeepingQuery to="/" />);
  // The dashboard's code is loaded during start-up, so its boundary shows nothing.
  const dashboard = (
    <Suspense fallback={null}>
      <Screens.Dashboard onReady={onReady} />
    </Suspense>
  );
  const root = phone ? '/redirect' : signedIn ? '/overview' : '/signin';

  return (
    <ChunkErrorBoundary onReady={onReady}>
      <PageViews />
      <Suspense fallback={null}>
        <Routes>
          {Screens.storyEnabled && <Route path="/__story" element={<Screens.VestrelStory />} />}
          {Screens.storyEnabled && <Route path="/__harness/open-window" element={<Screens.OpenWindowHarness />} />}
          <Route path="/signin" element={signedOut(<Screens.Signin />)} />
          <Route path="/signup/forgot" element={signedOut(<Screens.ForgotPassword />)} />
          <Route path="/signup/recover" element={signedOut(<Screens.UpdatePassword />)} />
          <Route path="/signup/finish" element={signedOut(<Screens.SignupFinish />)} />
          <Route path="/signup/verify" element={signedOut(<Screens.VerifyEmail />)} />
          <Route path="/redirect" element={<Screens.Redirect />} />
          <Route path="/mobile" element={<Screens.Redirect />} />
          <Route path="/mobile/*" element={<Screens.Redirect />} />
          <Route path="/signup/invite/:project/:invited?" element={<Screens.SignupInvite />} />
          <Route path="/signup/user/p/:project/:invited?" element={<Screens.SignupUser />} />
          <Route path="/signup/user/u/:user" element={<Screens.SignupUser />} />
          <Route path="/signup/user/i/:invited" element={<Screens.SignupUser />} />
          <Route path="/signup/user/" element={<Screens.SignupUser />} />
          <Route path="/meetingroom/:meetingroom" element={<Screens.MeetingRoom />} />
          <Route path="/share/media/:fileId" element={<Screens.ShareMedia />} />
          <Route path="/share/doc/:docId" element={<Screens.ShareDoc />} />
          <Route path="/doceditor/:docId?" element={<Screens.DocEditorPage />} />
          <Route path="/chats/:chatid?" element={dashboard} />
          <Route path="/:project/:category?/:id?/d/:id2" element={dashboard} />
          <Route
            path="/:project/:category?/:id?/:id2?"
            element={signedIn ? dashboard : <RedirectKeepingQuery to="/signin" />}
          />
          <Route path="/" element={<RedirectKeepingQuery to={root} />} />
        </Routes>
      </Suspense>
    </ChunkErrorBoundary>
  );
}

export default App;
