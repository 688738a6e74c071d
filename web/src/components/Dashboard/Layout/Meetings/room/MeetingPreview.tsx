import { useTranslation } from 'react-i18next';
import { Icon, qvMic, qvMicOff, qvVideoOff } from '../../../../../vestrel';
import { useMeetingStore } from '../../../../stores/meeting-state';
import { LocalVideo } from '../components/LocalVideo';
import * as Controls from '../controls';

const Divider = () => <span className="mx-1 h-6 w-px bg-white/25" />;

/** The lobby's camera with its floating toolbar: microphone, camera, AI (members) and settings. */
export function MeetingPreview({ isExternal, settingsLocked }: { isExternal: boolean; settingsLocked: boolean }) {
  const { t } = useTranslation();
  const videoOn = useMeetingStore((s) => s.isVideoEnabled);
  const audioOn = useMeetingStore((s) => s.isAudioEnabled);
  return (
    <div data-testid="meeting-preview" className="relative aspect-video w-full overflow-hidden rounded-xl bg-dark">
      {videoOn ? (
        <LocalVideo className="h-full w-full object-cover" />
      ) : (
        <div className="flex h-full flex-col items-center justify-center gap-2 px-6 text-center text-white">
          <Icon icon={qvVideoOff} size="2xlarge" />
          <p className="font-semibold">{t('meeting_room.camera_off')}</p>
          <p className="text-sm text-darkTextSecondary">{t('meeting_room.camera_off_desc')}</p>
          <span className="mt-1 inline-flex items-center gap-1.5 rounded-full bg-white/10 px-3 py-1 text-xs">
            <Icon icon={audioOn ? qvMic : qvMicOff} size="small" className={audioOn ? undefined : 'text-red'} />
            {audioOn ? t('meeting_room.microphone_on') : t('meeting_room.microphone_muted')}
          </span>
        </div>
      )}
      <div
        role="toolbar"
        aria-label={t('meeting_room.toolbar_label')}
        className="absolute bottom-3 left-1/2 flex -translate-x-1/2 items-center gap-1 rounded-xl bg-black/60 px-2 py-1 backdrop-blur-md"
      >
        <Controls.Audio mode="floating" />
        <Controls.Video mode="floating" />
        <Divider />
        {!isExternal && (
          <>
            <Controls.Ai mode="floating" locked={settingsLocked} />
            <Divider />
          </>
        )}
        <Controls.Settings mode="floating" locked={settingsLocked} />
      </div>
    </div>
  );
}
