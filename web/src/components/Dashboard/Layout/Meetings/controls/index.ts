// The meeting controls, shared by the live room, the lobby's preview and the side panel's call widget.
export { AudioControl as Audio, VideoControl as Video } from './DeviceControls';
export { ContentShareControl as ContentShare, HangupControl as Hangup } from './CallControls';
export { AiControl as Ai, SettingsControl as Settings } from './SettingsControls';
export { ControlButton, type ControlMode } from './ControlButton';
