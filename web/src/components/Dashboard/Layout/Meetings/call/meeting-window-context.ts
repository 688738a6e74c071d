import { createContext, useContext } from 'react';

/** The window that shows the meeting's controls: the page's own, or a pop-out window that provides its own. */
export const MeetingWindowContext = createContext<Window | null>(null);

export const useMeetingWindow = (): Window => useContext(MeetingWindowContext) ?? window;
