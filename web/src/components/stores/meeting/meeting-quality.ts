import type { MeetingSlice, QualitySlice, VideoQualityConfig } from './types';

/** The one video quality of every camera stream and of the session's video input. */
export const MAX_VIDEO_QUALITY: VideoQualityConfig = { width: 1920, height: 1080, frameRate: 30, maxBandwidthKbps: 1600 };

export const createQualitySlice: MeetingSlice<QualitySlice> = () => ({
  maxVideoQualityConfig: MAX_VIDEO_QUALITY,
});
