import { create } from 'zustand';
import { createBackgroundSlice } from './meeting/meeting-background';
import { createDevicesSlice } from './meeting/meeting-devices';
import { createQualitySlice } from './meeting/meeting-quality';
import { createSessionSlice } from './meeting/meeting-session';
import type { MeetingStore } from './meeting/types';

export type * from './meeting/types';
export { getPersistedBackground } from './meeting/meeting-background';

/** The one meeting of this page: session, roster, tiles, levels, devices, effects and the call's settings. */
export const useMeetingStore = create<MeetingStore>()((...a) => ({
  ...createQualitySlice(...a),
  ...createDevicesSlice(...a),
  ...createBackgroundSlice(...a),
  ...createSessionSlice(...a),
}));
