/** Whole-page load of the sign-in page of this origin. */
export function goToSignin(): void {
  window.location.assign(`${window.location.origin}/signin`);
}

/** Guests who are not signed in use the meeting-room pages. */
export function isMeetingRoomPage(pathname: string = window.location.pathname): boolean {
  return pathname.includes("meetingroom");
}
