import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { Checkbox, DropdownMenu, Icon, qvAgent, qvCheck, qvSettings, showToast, useClipboard } from '../../../../../vestrel';
import { useMeetingStore } from '../../../../stores/meeting-state';
import { BackgroundPicker } from '../components/BackgroundPicker';
import { useMeeting } from '../hooks/use-meeting-data';
import { useMeetingRecording } from '../hooks/use-meeting-recording';
import { useMeetingTranscription } from '../hooks/use-meeting-transcription';
import { ControlButton, type ControlMode } from './ControlButton';
import { deviceLabel } from './DeviceControls';

interface SettingProps {
  mode?: ControlMode;
  /** The lobby's settings are read-only (a guest, or a call already in progress). */
  locked?: boolean;
}

function CheckRow({ checked, label, onSelect, testId }: { checked: boolean; label: string; onSelect: () => void; testId?: string }) {
  return (
    <DropdownMenu.Item data-testid={testId} onSelect={onSelect}>
      <Checkbox checked={checked} tabIndex={-1} aria-hidden className="pointer-events-none" />
      <span className="flex-1">{label}</span>
    </DropdownMenu.Item>
  );
}

/** The call's AI settings: before joining they only change what the join will ask for. */
export function AiControl({ mode = 'toolbar', locked = false }: SettingProps) {
  const { t } = useTranslation();
  const { updateVideocall } = useMeeting();
  const report = useMeetingStore((s) => s.joinWithReport);
  const ambient = useMeetingStore((s) => s.sessionMeetingAssistantEnabled);
  const live = useMeetingStore((s) => s.status === 'live');

  const flip = (setting: 'generateReport' | 'ambientAnswers') => {
    const store = useMeetingStore.getState();
    if (!live && locked) {
      showToast({ variant: 'info', title: t('meeting_room.settings'), description: t('meeting_room.settings_locked_in_call') });
      return;
    }
    const value = setting === 'generateReport' ? !store.joinWithReport : !store.sessionMeetingAssistantEnabled;
    if (setting === 'generateReport') store.setJoinWithReport(value);
    else store.setSessionMeetingAssistantEnabled(value);
    // The server's update then reaches every participant.
    if (live && store.videocall) updateVideocall({ videocall: store.videocall.id, [setting]: value }).catch(() => undefined);
  };

  return (
    <DropdownMenu>
      <ControlButton menu icon={qvAgent} mode={mode} highlighted={report || ambient} testId="control-ai" label={t('meeting_live.ai_features')} />
      <DropdownMenu.Content position="top" align="center">
        <CheckRow checked={report} label={t('meeting_room.generate_report')} onSelect={() => flip('generateReport')} />
        <CheckRow checked={ambient} label={t('meeting_room.ambient_answers')} onSelect={() => flip('ambientAnswers')} />
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}

/** Speakers, backgrounds, full screen, the meeting's address, recording and captions. */
export function SettingsControl({ mode = 'toolbar', locked = false }: SettingProps) {
  const { t } = useTranslation();
  const { copyToClipboard } = useClipboard();
  const { isRecording, canStopRecording, loading, toggleRecording } = useMeetingRecording();
  const { showCaptions, toggleCaptions } = useMeetingTranscription();
  const live = useMeetingStore((s) => s.status === 'live');
  const speakers = useMeetingStore((s) => s.audioOutputDevices);
  const speaker = useMeetingStore((s) => s.selectedAudioOutputDevice);
  const fullscreen = useMeetingStore((s) => s.isFullscreen);
  const joinWithRecording = useMeetingStore((s) => s.joinWithRecording);

  // The store follows the document's full-screen state, whoever changed it.
  useEffect(() => {
    const follow = () => useMeetingStore.setState({ isFullscreen: !!document.fullscreenElement });
    document.addEventListener('fullscreenchange', follow);
    return () => document.removeEventListener('fullscreenchange', follow);
  }, []);

  const record = () => {
    const store = useMeetingStore.getState();
    if (!live && locked) {
      showToast({ variant: 'info', title: t('meeting_live.meeting_in_progress'), description: t('meeting_live.meeting_in_progress_desc') });
    } else if (live && loading) {
      // the request already running decides
    } else if (live && !canStopRecording) {
      showToast({ variant: 'info', title: t('meeting_live.recording_in_progress'), description: t('meeting_live.recording_in_progress_desc') });
    } else if (live) {
      void toggleRecording();
    } else {
      store.setJoinWithRecording(!store.joinWithRecording);
    }
  };

  return (
    <DropdownMenu>
      <ControlButton menu icon={qvSettings} mode={mode} testId="control-settings" label={t('meeting_room.settings')} />
      <DropdownMenu.Content position="top" align="center">
        <DropdownMenu.Sub>
          <DropdownMenu.SubTrigger>{t('meeting_live.speakers')}</DropdownMenu.SubTrigger>
          <DropdownMenu.SubContent>
            {speakers.length ? (
              speakers.map((device) => (
                <DropdownMenu.Item key={device.deviceId} onSelect={() => void useMeetingStore.getState().selectAudioOutputDevice(device.deviceId)}>
                  <span className="flex-1 truncate">{deviceLabel(device, (id) => t('meeting_live.speaker_fallback', { id }))}</span>
                  {device.deviceId === speaker && <Icon icon={qvCheck} size="small" color="blue" />}
                </DropdownMenu.Item>
              ))
            ) : (
              <DropdownMenu.Item disabled>{t('meeting_live.no_speakers')}</DropdownMenu.Item>
            )}
          </DropdownMenu.SubContent>
        </DropdownMenu.Sub>
        <DropdownMenu.Sub>
          <DropdownMenu.SubTrigger>{t('meeting_live.background_effects')}</DropdownMenu.SubTrigger>
          <DropdownMenu.SubContent>
            <BackgroundPicker />
          </DropdownMenu.SubContent>
        </DropdownMenu.Sub>
        {live && (
          <DropdownMenu.Item onSelect={() => useMeetingStore.getState().toggleFullscreen()}>
            <span className="flex-1">{fullscreen ? t('meeting_live.exit_fullscreen') : t('meeting_live.enter_fullscreen')}</span>
            {fullscreen && <Icon icon={qvCheck} size="small" color="blue" />}
          </DropdownMenu.Item>
        )}
        {live && (
          <DropdownMenu.Item onSelect={() => void copyToClipboard(window.location.href, t('meeting_room.meeting_link'))}>
            {t('meeting_live.share_meeting_url')}
          </DropdownMenu.Item>
        )}
        <DropdownMenu.Separator />
        <CheckRow testId="setting-record" checked={live ? isRecording : joinWithRecording} label={t('meeting_room.record_meeting')} onSelect={record} />
        {live && <CheckRow testId="setting-captions" checked={showCaptions} label={t('meeting_live.live_captions')} onSelect={toggleCaptions} />}
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}
