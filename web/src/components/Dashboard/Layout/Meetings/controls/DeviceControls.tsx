import { useTranslation } from 'react-i18next';
import { cn, DropdownMenu, Icon, qvCheck, qvChrevronUp, qvMic, qvMicOff, qvVideo, qvVideoOff } from '../../../../../vestrel';
import { useShallow } from 'zustand/react/shallow';
import { useMeetingStore, type MeetingDevice, type MeetingStore } from '../../../../stores/meeting-state';
import { ControlButton, type ControlMode } from './ControlButton';

interface DeviceToggleProps {
  basic?: boolean;
  mode?: ControlMode;
}

/** A device's name, or the fallback text with the first six characters of its id. */
export const deviceLabel = (device: MeetingDevice, fallback: (id: string) => string) => device.label || fallback(device.deviceId.slice(0, 6));

function DeviceMenu({
  devices,
  selected,
  onSelect,
  fallback,
  label,
  mode,
}: {
  devices: MeetingDevice[];
  selected: string | null;
  onSelect: (deviceId: string) => void;
  fallback: (id: string) => string;
  label: string;
  mode: ControlMode;
}) {
  return (
    <DropdownMenu>
      <DropdownMenu.Trigger>
        <button
          type="button"
          aria-label={label}
          className={cn(
            'inline-flex h-10 w-6 items-center justify-center rounded-lg',
            mode === 'toolbar' ? 'text-secondaryText hover:bg-primary-hover' : 'text-white hover:bg-white/15',
          )}
        >
          <Icon icon={qvChrevronUp} size="small" />
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Content position="top" align="center">
        {devices.map((device) => (
          <DropdownMenu.Item key={device.deviceId} onSelect={() => onSelect(device.deviceId)}>
            <span className="flex-1 truncate">{deviceLabel(device, fallback)}</span>
            {device.deviceId === selected && <Icon icon={qvCheck} size="small" color="blue" />}
          </DropdownMenu.Item>
        ))}
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}

type Kind = 'audio' | 'video';

/** What differs between the microphone and the camera. */
const KINDS = {
  audio: {
    icons: [qvMic, qvMicOff],
    testId: 'control-microphone',
    labels: ['meeting_live.mute_microphone', 'meeting_live.unmute_microphone', 'meeting_live.choose_microphone', 'meeting_live.mic_fallback'],
    read: (s: MeetingStore) => [s.isAudioEnabled, s.audioDevices, s.selectedAudioDevice] as const,
    toggle: (on: boolean) => useMeetingStore.getState().toggleAudio(on),
    select: (id: string) => useMeetingStore.getState().selectAudioDevice(id),
  },
  video: {
    icons: [qvVideo, qvVideoOff],
    testId: 'control-camera',
    labels: ['meeting_live.turn_off_camera', 'meeting_live.turn_on_camera', 'meeting_live.choose_camera', 'meeting_live.camera_fallback'],
    read: (s: MeetingStore) => [s.isVideoEnabled, s.videoDevices, s.selectedVideoDevice] as const,
    toggle: (on: boolean) => useMeetingStore.getState().toggleVideo(on),
    select: (id: string) => useMeetingStore.getState().selectVideoDevice(id),
  },
} as const;

/** A device switched on and off, and chosen from a menu when there is more than one. */
function DeviceToggle({ kind, basic = false, mode = 'toolbar' }: DeviceToggleProps & { kind: Kind }) {
  const { t } = useTranslation();
  const { icons, testId, labels, read, toggle, select } = KINDS[kind];
  const [enabled, devices, selected] = useMeetingStore(useShallow(read));
  const [offLabel, onLabel, chooseLabel, fallbackLabel] = labels;
  return (
    <span className="inline-flex items-center">
      <ControlButton
        icon={enabled ? icons[0] : icons[1]}
        off={!enabled}
        mode={mode}
        testId={testId}
        label={t(enabled ? offLabel : onLabel)}
        onClick={() => void toggle(!enabled)}
      />
      {!basic && devices.length > 1 && (
        <DeviceMenu
          devices={devices}
          selected={selected}
          mode={mode}
          label={t(chooseLabel)}
          fallback={(id) => t(fallbackLabel, { id })}
          onSelect={(id) => void select(id)}
        />
      )}
    </span>
  );
}

/** The microphone. */
export const AudioControl = (props: DeviceToggleProps) => <DeviceToggle kind="audio" {...props} />;

/** The camera. */
export const VideoControl = (props: DeviceToggleProps) => <DeviceToggle kind="video" {...props} />;
