import { useTranslation } from 'react-i18next';
import { useCurrentUser } from '../../../hooks/users/use-current-user';
import { useOnboardingChecklist } from '../../../hooks/users/use-onboarding-checklist';
import { useUserSettings } from '../../../hooks/users/use-user-settings';
import { useUserUpdate } from '../../../hooks/users/use-user-update';
import { Button, SIDEBAR_THEMES, Switch, cn, qvBrush, type SidebarThemeId } from '../../../vestrel';
import { useChecklistStore } from '../../stores/checklist-state';
import { Panel } from './Panel';

/** Dark mode and the sidebar theme, from the getting-started checklist. */
export function PersonalizePlatformModal() {
  const { t } = useTranslation();
  const { user } = useCurrentUser();
  const { updateUser } = useUserUpdate();
  const { getSetting, handleDarkMode } = useUserSettings();
  const { markComplete } = useOnboardingChecklist();
  const setModalType = useChecklistStore((s) => s.setModalType);
  const chosen = user?.theme || 'default';

  return (
    <Panel
      testId="checklist-personalize"
      icon={qvBrush}
      title={t('onboarding.personalize.title')}
      size="wide"
      onClose={() => setModalType('main')}
      footer={
        <Button
          size="small"
          data-testid="personalize-done"
          onClick={() => {
            void markComplete('personalizePlatform')?.catch(() => undefined);
            setModalType('main');
          }}
        >
          {t('onboarding.personalize.done')}
        </Button>
      }
    >
      <div className="mb-4 flex items-center gap-3 rounded-lg bg-secondary p-3">
        <div className="flex min-w-0 flex-1 flex-col">
          <span className="text-sm font-medium">{t('onboarding.personalize.darkMode')}</span>
          <span className="text-xs text-tertiaryText">{t('onboarding.personalize.darkModeDesc')}</span>
        </div>
        <Switch data-testid="personalize-darkmode" checked={getSetting('darkmode')} onCheckedChange={() => void handleDarkMode().catch(() => undefined)} />
      </div>
      <div className="mb-2 text-sm font-medium">{t('onboarding.personalize.sidebarTheme')}</div>
      <div className="grid grid-cols-6 gap-2">
        {(Object.entries(SIDEBAR_THEMES) as [SidebarThemeId, (typeof SIDEBAR_THEMES)[SidebarThemeId]][]).map(([id, theme]) => (
          <button
            key={id}
            type="button"
            data-testid="personalize-theme"
            data-theme-id={id}
            aria-pressed={chosen === id}
            onClick={() => user?.id && void updateUser({ id: user.id, theme: id }).catch(() => undefined)}
            className={cn('flex flex-col items-center gap-1 rounded-lg border p-1 transition-transform hover:scale-[1.02]', chosen === id ? 'border-2 border-blue' : 'border-primaryBorder')}
          >
            <span className="h-9 w-9 rounded-[10px]" style={{ background: `linear-gradient(to bottom right, ${theme.gradientFrom}, ${theme.gradientTo})` }} />
            <span className="w-full truncate text-center text-[10px]">{theme.name}</span>
          </button>
        ))}
      </div>
    </Panel>
  );
}
