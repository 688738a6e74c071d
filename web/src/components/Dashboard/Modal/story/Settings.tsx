import { useTranslation } from 'react-i18next';
import type { StoryHook } from '../../../../hooks/use-story';
import { useSettings, type DeviceOption } from './use-settings';

function Section({ title, devices, chosen, onChoose }: { title: string; devices: DeviceOption[]; chosen?: string; onChoose: (id: string) => void }) {
  const { t } = useTranslation();
  return (
    <section className="flex flex-col gap-1" aria-label={title}>
      <h4 className="px-2 text-xs font-semibold uppercase text-white/60">{title}</h4>
      {devices.length === 0 ? (
        <p className="px-2 text-sm text-white/70">{t('general.not-detected', { device: title })}</p>
      ) : (
        devices.map((d) => (
          <button
            key={d.id}
            type="button"
            aria-pressed={d.id === chosen}
            onClick={() => onChoose(d.id)}
            className="flex items-center justify-between gap-2 rounded px-2 py-1 text-left text-sm hover:bg-white/10"
          >
            <span className="truncate">{d.label}</span>
            {d.id === chosen && <img src="/images/basic/CheckBlue.png" alt="" className="h-4 w-4" />}
          </button>
        ))
      )}
    </section>
  );
}

/** The recorder's device panel: the microphones and cameras, the chosen one of each checked. */
export function Settings({ story }: { story: Pick<StoryHook, 'switchDevice'> }) {
  const { t } = useTranslation();
  const { cameras, microphones, chosen, chooseCamera, chooseMicrophone } = useSettings(story.switchDevice);
  return (
    <div data-testid="story-settings" className="absolute bottom-3 right-3 z-10 flex w-[280px] flex-col gap-3 rounded-lg bg-[#13262a]/95 p-3 text-white">
      <Section title={t('general.microphone_plural')} devices={microphones} chosen={chosen.microphone} onChoose={chooseMicrophone} />
      <Section title={t('general.camera_plural')} devices={cameras} chosen={chosen.camera} onChoose={chooseCamera} />
    </div>
  );
}
