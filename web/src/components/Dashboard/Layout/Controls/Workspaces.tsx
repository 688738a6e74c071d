import type { ReactElement } from 'react';
import { useTranslation } from 'react-i18next';
import { DropdownMenu, Icon, cn, qvCheck, qvMuLogo, qvPlus, qvSettings, type SidebarThemeColors } from '../../../../vestrel';
import { useTeam } from '../../../../hooks/teams/use-team';
import { teamDisplayName } from '../SideBar/SecondaryContent';

function TeamLogo({ logo, rail = false }: { logo?: string | null; rail?: boolean }) {
  if (logo) return <img src={logo} alt="" className="max-h-7 max-w-[42px] object-contain" />;
  return <Icon icon={qvMuLogo} size={rail ? 'xlarge' : 'large'} color={rail ? 'white' : 'current'} />;
}

/** The menu body of the switcher: the user's teams, then creating a team and the team's settings. */
export function TeamSelectorContent() {
  const { t } = useTranslation();
  const { team, teams, changeTeam, handleCreate, navigateToTeam } = useTeam();
  return (
    <>
      <div className="px-2.5 pb-1 pt-1.5 text-[10px] font-semibold uppercase text-tertiaryText">{t('workspaces.teams', 'Teams')}</div>
      <div className="max-h-[300px] overflow-y-auto">
        {(teams ?? []).filter(Boolean).map((x) => {
          const current = x.id === team.id;
          return (
            <DropdownMenu.Item key={x.id} data-testid="team-entry" data-team={x.id} data-current={current || undefined} className={cn(current && 'bg-selected')} onClick={() => void changeTeam(x)}>
              <span className="flex h-7 w-8 shrink-0 items-center justify-center">
                <TeamLogo logo={x.logo} />
              </span>
              <span className="min-w-0 flex-1 truncate">{x.name || 'Tessarune'}</span>
              {current && <Icon icon={qvCheck} size="small" color="blue" />}
            </DropdownMenu.Item>
          );
        })}
      </div>
      <DropdownMenu.Separator />
      <DropdownMenu.Item data-testid="team-create" onClick={handleCreate}>
        <Icon icon={qvPlus} size="small" />
        {t('workspaces.addworkspace')}
      </DropdownMenu.Item>
      <DropdownMenu.Item data-testid="team-settings" onClick={navigateToTeam}>
        <Icon icon={qvSettings} size="small" />
        {t('workspaces.workspacesettings')}
      </DropdownMenu.Item>
    </>
  );
}

/** Opens the selector of teams from `trigger`: to the right of the rail, below the panel's team name. */
export function TeamMenu({ trigger, position = 'right' }: { trigger: ReactElement; position?: 'right' | 'bottom' }) {
  return (
    <DropdownMenu>
      <DropdownMenu.Trigger>{trigger}</DropdownMenu.Trigger>
      <DropdownMenu.Content position={position} align="start" sideOffset={8} className="min-w-[260px]">
        <TeamSelectorContent />
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}

/** The switcher of teams on top of the rail: the current team's logo, or the product's mark. */
export function Workspaces({ themeColors }: { themeColors?: SidebarThemeColors }) {
  const { team } = useTeam();
  return (
    <TeamMenu
      trigger={
        <button
          type="button"
          data-testid="team-switcher"
          aria-label={teamDisplayName(team.name)}
          className={cn('flex h-11 w-full items-center justify-center rounded-lg', themeColors ? 'hover:bg-white/10' : 'hover:bg-secondary-hover')}
        >
          <TeamLogo logo={team.logo} rail={!!themeColors} />
        </button>
      }
    />
  );
}
