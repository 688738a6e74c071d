import { useTranslation } from 'react-i18next';
import { DropdownMenu, Icon, qvCheck } from '../../../../../vestrel';
import { useMeetingStore, type BackgroundEffect } from '../../../../stores/meeting-state';

/** The choices of background, in the order the menu lists them. */
export const BACKGROUND_OPTIONS: readonly BackgroundEffect[] = ['none', 'blur-low', 'blur-medium', 'blur-high', 'office', 'nature', 'abstract'];

const IMAGES: Partial<Record<BackgroundEffect, string>> = {
  office: '/images/background/office.webp',
  nature: '/images/background/nature.webp',
  abstract: '/images/background/abstract.webp',
};

/** The picture behind an image effect; none for the others. */
export const getBackgroundImageUrl = (effect: BackgroundEffect): string | null => IMAGES[effect] ?? null;

/** The background choices as menu rows, the current one ticked. */
export function BackgroundPicker() {
  const { t } = useTranslation();
  const current = useMeetingStore((s) => s.backgroundEffect);
  return (
    <>
      {BACKGROUND_OPTIONS.map((effect) => (
        <DropdownMenu.Item
          key={effect}
          onSelect={() => void useMeetingStore.getState().setBackgroundEffect(effect, getBackgroundImageUrl(effect))}
        >
          <span className="flex-1">{t(`meeting_live.background.${effect}`)}</span>
          {current === effect && <Icon icon={qvCheck} size="small" color="blue" />}
        </DropdownMenu.Item>
      ))}
    </>
  );
}
