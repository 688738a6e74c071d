import { useTranslation } from 'react-i18next';
import { Icon, Tooltip, qvUserPlus } from '../../../../vestrel';
import { useSpaceData } from '../../../../hooks/spaces/use-space-data';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { useDashboardStore } from '../../../stores/dashboard-state';

/** Invites into the route's space, or into the team on all spaces; nothing on the personal space. */
export function Invitation({ themeColors }: { variant?: 'sidebar'; themeColors?: { hover?: string; active?: string } }) {
  const { t } = useTranslation();
  const { project } = useParams();
  const { space } = useSpaceData({ projectId: project });
  const setModal = useDashboardStore((s) => s.setModal);
  if (space?.isPersonal) return null;
  return (
    <Tooltip>
      <Tooltip.Trigger asChild>
        <button
          type="button"
          data-testid="rail-invite"
          aria-label={t('general.invite')}
          className="flex size-[34px] items-center justify-center rounded-lg hover:bg-(--invite-hover)"
          style={{ ['--invite-hover' as string]: themeColors?.hover ?? 'rgba(255, 255, 255, 0.15)' }}
          onClick={() => setModal('inviteUser', project)}
        >
          <Icon icon={qvUserPlus} size="large" color="white" className="opacity-70" />
        </button>
      </Tooltip.Trigger>
      <Tooltip.Content side="right">{t('general.invite')}</Tooltip.Content>
    </Tooltip>
  );
}
