import { lazy } from 'react';
import { lazyWithRetry } from '../../utils/lazy-with-retry';

// Start-up waits on the dashboard's code with the plain import: a failure
// there is ignored and the lazy screen below retries.
export const importDashboard = () => import('../Dashboard/Dashboard');

export const Dashboard = lazy(lazyWithRetry(importDashboard));
export const Signin = lazy(lazyWithRetry(() => import('../auth/Signin')));
export const ForgotPassword = lazy(lazyWithRetry(() => import('../auth/ForgotPassword')));
export const UpdatePassword = lazy(lazyWithRetry(() => import('../auth/UpdatePassword')));
export const SignupFinish = lazy(lazyWithRetry(() => import('../auth/SignupFinish')));
export const VerifyEmail = lazy(lazyWithRetry(() => import('../auth/VerifyEmail')));
export const Redirect = lazy(lazyWithRetry(() => import('../auth/Redirect')));
export const SignupInvite = lazy(lazyWithRetry(() => import('../auth/SignupInvite')));
export const SignupUser = lazy(lazyWithRetry(() => import('../auth/SignupUser')));
export const MeetingRoom = lazy(lazyWithRetry(() => import('../Dashboard/Layout/Meetings/room/MeetingRoom')));
export const ShareMedia = lazy(lazyWithRetry(() => import('../share/ShareMedia')));
export const ShareDoc = lazy(lazyWithRetry(() => import('../share/ShareDoc')));
export const DocEditorPage = lazy(lazyWithRetry(() => import('../share/DocEditorPage')));

// The kit's drawing and component sheet: development builds and test builds only.
export const storyEnabled = import.meta.env.DEV || import.meta.env.VITE_STORY === '1';
export const VestrelStory = lazy(() => import('../../vestrel/story').then((m) => ({ default: m.VestrelStory })));
// Test page of the open-window helper for the desktop program's GUI tests; shipping builds leave it out.
export const OpenWindowHarness = storyEnabled
  ? lazy(() => import('../../utils/helpers/open-window-harness').then((m) => ({ default: m.OpenWindowHarness })))
  : () => null;
