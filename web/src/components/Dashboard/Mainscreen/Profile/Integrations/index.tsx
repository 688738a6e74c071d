import { useEffect, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router';
import { useGithubInstallations } from '../../../../../hooks/integrations/use-github-installations';
import { useTeam } from '../../../../../hooks/teams/use-team';
import { useCurrentUser } from '../../../../../hooks/users/use-current-user';
import { askSupport } from '../../../../../utils/analytics/crisp';
import { openWindow } from '../../../../../utils/helpers/open-window';
import { isDesktopShell } from '../../../../../utils/desktop/bridge';
import { START_GITHUB_CONNECTION } from '../../../../../js/graphql/integrations';
import { useMutation } from '@apollo/client/react';
import { EventNames, track } from '../../../../../utils/tracking';
import { Button, Icon, qvLink, qvMuGoogleCalendar, Skeleton } from '../../../../../vestrel';
import { useDashboardStore } from '../../../../stores/dashboard-state';
import { Header } from '../Header';
import { GithubMark } from './GithubMark';
import { InstallationBox } from './InstallationBox';
import { connectionReturn, INSTALL_WINDOW_NAME, installAddress, installWindowFeatures } from './github';

function Section({ title, subtitle, children }: { title: string; subtitle: string; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-3">
      <div>
        <div className="text-sm font-semibold">{title}</div>
        <p className="text-xs text-tertiaryText">{subtitle}</p>
      </div>
      {children}
    </section>
  );
}

function Card({ testId, mark, title, description, children }: { testId: string; mark: ReactNode; title: string; description: string; children: ReactNode }) {
  return (
    <div data-testid={testId} className="flex flex-col gap-3 rounded-lg border border-primaryBorder p-4">
      <div className="flex items-start gap-3">
        <span className="mt-0.5 shrink-0">{mark}</span>
        <div className="min-w-0 flex-1">
          <div className="text-sm font-medium">{title}</div>
          <p className="text-xs text-secondaryText">{description}</p>
        </div>
      </div>
      {children}
    </div>
  );
}

/**
 * Closes the installation window once the server's return from GitHub says an account is connected. A refusal
 * comes back as `?error=`, which the dashboard shows and clears like any other.
 */
function useConnectionReturn() {
  const location = useLocation();
  const navigate = useNavigate();
  useEffect(() => {
    if (!connectionReturn(location.search)) return;
    navigate(location.pathname, { replace: true });
    // GitHub's pages may have dropped the window's name: the page that opened it shows the account once it has
    // the focus again.
    if (window.opener) window.close();
  }, [location.search, location.pathname, navigate]);
}

/** The integrations tab: Google Calendar for the user, and the team's GitHub App installations. */
export default function Integrations() {
  const { t } = useTranslation();
  const { team } = useTeam();
  const { user } = useCurrentUser();
  const { installations, loading, disconnect, disconnecting, changeSetting } = useGithubInstallations();
  useConnectionReturn();

  const [startConnection] = useMutation(START_GITHUB_CONNECTION);
  const install = () => {
    track(EventNames.GITHUB_INSTALL_CLICKED);
    if (isDesktopShell()) {
      // The program's own pages are no return address: the system browser goes to GitHub with a state the server
      // keeps for this user and team, and the installation reaches this page by the live updates.
      startConnection({ variables: team.id ? { team: team.id } : {} }).then(({ data }) => {
        if (!data?.startGithubConnection) return;
        track(EventNames.GITHUB_INSTALL_OPENED);
        openWindow({ url: data.startGithubConnection });
      }, (error: unknown) => console.error('GitHub could not be connected:', error));
      return;
    }
    track(EventNames.GITHUB_INSTALL_OPENED);
    openWindow({
      url: installAddress(team.id, `${window.location.origin}${window.location.pathname}`),
      target: INSTALL_WINDOW_NAME,
      features: installWindowFeatures(window.screen),
    });
  };

  const contactSupport = () => {
    const name = [user?.firstname, user?.lastname].filter(Boolean).join(' ');
    askSupport('I need help with GitHub integration', name);
  };

  return (
    <div data-testid="integrations-page" className="flex h-full min-h-0 flex-col">
      <Header icon={qvLink} title={t('integrations.title')} />
      <div className="flex min-h-0 flex-1 flex-col gap-6 overflow-y-auto p-4">
        <p className="text-sm text-secondaryText">{t('integrations.subtitle')}</p>

        <Section title={t('integrations.myIntegrations')} subtitle={t('integrations.myIntegrationsSubtitle')}>
          <Card
            testId="integration-google-calendar"
            mark={<Icon icon={qvMuGoogleCalendar} size="medium" />}
            title={t('integrations.googleCalendar.title')}
            description={t('integrations.googleCalendar.description')}
          >
            <div>
              <Button size="small" variant="secondary" data-testid="google-calendar-manage" onClick={() => useDashboardStore.getState().setModal('syncCalendar')}>
                {t('integrations.googleCalendar.manageButton')}
              </Button>
            </div>
          </Card>
        </Section>

        <Section title={t('integrations.teamIntegrations')} subtitle={t('integrations.teamIntegrationsSubtitle')}>
          <Card testId="integration-github" mark={<GithubMark />} title={t('integrations.github.title')} description={t('integrations.github.description')}>
            <p className="text-xs text-tertiaryText">{t('integrations.github.permissionNote')}</p>
            <div className="flex items-center gap-3">
              <Button size="small" data-testid="github-install" onClick={install}>
                {t('integrations.github.installButton')}
              </Button>
              {installations.length > 0 && (
                <button type="button" data-testid="github-contact-support" className="text-xs text-secondaryText underline" onClick={contactSupport}>
                  {t('integrations.github.contactSupport')}
                </button>
              )}
            </div>
            {loading ? (
              <Skeleton data-testid="github-loading" fullWidth height={96} />
            ) : (
              installations.length > 0 && (
                <div className="flex flex-col gap-2">
                  <div className="text-xs font-medium text-secondaryText">{t('integrations.github.connectedAccounts')}</div>
                  {installations.map((installation) => (
                    <InstallationBox
                      key={installation.id}
                      installation={installation}
                      disconnecting={disconnecting === installation.id}
                      onDisconnect={disconnect}
                      onChange={changeSetting}
                    />
                  ))}
                </div>
              )
            )}
          </Card>
        </Section>
      </div>
    </div>
  );
}
