/** Usage-event and analytics hand-offs of the signed-out forms; start-up plugs the tracker in. */
export const authEvents = {
  track: (_name: string, _data?: Record<string, unknown>): void => undefined,
  signupEvent: (_action: "userCreated", _user: { id: string; email?: string | null }): void => undefined,
};
