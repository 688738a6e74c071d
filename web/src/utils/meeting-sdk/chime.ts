// The meeting service's SDK. Only this module imports it, and only through the
// lazy import in ./index, so it stays out of every first load.
import {
  ConsoleLogger,
  DefaultDeviceController,
  DefaultMeetingSession,
  DefaultVideoTransformDevice,
  LogLevel,
  MeetingSessionConfiguration,
  VideoFxProcessor,
  type Logger,
} from 'amazon-chime-sdk-js';
import type { MeetingJoinData, MeetingSession, VideoEffects, VideoTransformDevice } from './types';

export function createChimeMeetingSession(join: MeetingJoinData): MeetingSession {
  const configuration = new MeetingSessionConfiguration({ Meeting: join.meeting }, { Attendee: join.attendee });
  const logger = new ConsoleLogger('MeetingLogs', LogLevel.ERROR);
  const deviceController = new DefaultDeviceController(logger);
  const session = new DefaultMeetingSession(configuration, logger, deviceController);
  // The seam's types are a narrowing of the SDK's; its transform devices and transcript events are the SDK's own.
  return {
    audioVideo: session.audioVideo as unknown as MeetingSession['audioVideo'],
    deviceController: session.deviceController as unknown as MeetingSession['deviceController'],
    logger,
  };
}

const effectsLogger = (session?: MeetingSession | null): Logger =>
  (session?.logger as Logger | undefined) ?? new ConsoleLogger('VideoFxProcessor', LogLevel.INFO);

export const chimeVideoEffects: VideoEffects = {
  isSupported: () => VideoFxProcessor.isSupported(),
  createProcessor: (config, session) => VideoFxProcessor.create(effectsLogger(session), config),
  createTransformDevice: (camera, processor, session) =>
    new DefaultVideoTransformDevice(effectsLogger(session), camera, [processor as VideoFxProcessor]) as VideoTransformDevice,
};
