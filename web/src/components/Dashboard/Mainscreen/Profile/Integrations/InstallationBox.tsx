import { useTranslation } from 'react-i18next';
import type { SyncChange } from '../../../../../hooks/integrations/use-github-installations';
import { useSpaceData } from '../../../../../hooks/spaces/use-space-data';
import type { GithubInstallation } from '../../../../../js/types';
import { isDesktopShell } from '../../../../../utils/desktop/bridge';
import { openWindow } from '../../../../../utils/helpers/open-window';
import { EventNames, track } from '../../../../../utils/tracking';
import { Button, DropdownMenu, Icon, openDialog, qvCheck, showToast } from '../../../../../vestrel';
import { Checkbox } from '../../../../basics/Checkbox';
import { ListProjects } from '../../../../basics/menus/TaskMenu/ListProjects';
import { SpaceAvatar } from '../../../../basics/SpaceAvatar';
import { capitalised, configureAddress, optionOn, SYNC_OPTIONS, type SyncOption } from './github';

const LABELS: Record<SyncOption, [string, string]> = {
  syncPrStatus: ['integrations.github.syncPrStatus', 'integrations.github.syncPrStatusDesc'],
  autoLinkByTaskId: ['integrations.github.autoLink', 'integrations.github.autoLinkDesc'],
  createTasksFromIssues: ['integrations.github.createTasks', 'integrations.github.createTasksDesc'],
};

/** Opens the installation's settings on GitHub in a tab of its own, without opener or referrer. */
export function openConfigure(installation: Pick<GithubInstallation, 'id' | 'accountLogin' | 'targetType'>, t: (key: string) => string) {
  track(EventNames.GITHUB_CONFIGURE_CLICKED, { accountLogin: installation.accountLogin ?? '', targetType: installation.targetType ?? '' });
  const address = configureAddress(installation);
  // The program opens it in the system's browser, which has neither.
  if (isDesktopShell()) {
    openWindow({ url: address });
    return;
  }
  // An empty tab first: its absence is how a blocked pop-up shows, which `noopener` would hide.
  const tab = window.open('', '_blank');
  if (!tab) {
    showToast({ variant: 'error', title: 'Popup Blocked', description: t('integrations.toasts.popupBlocked') });
    return;
  }
  tab.opener = null;
  // A link with `noreferrer` followed inside the new tab leaves our address behind.
  const link = tab.document.createElement('a');
  link.href = address;
  link.rel = 'noreferrer noopener';
  tab.document.body.appendChild(link);
  link.click();
}

type Props = {
  installation: GithubInstallation;
  disconnecting: boolean;
  onDisconnect: (installation: GithubInstallation) => void;
  onChange: (installation: GithubInstallation, change: SyncChange) => void;
};

/** One connected GitHub account: its head, its repositories and its sync options. */
export function InstallationBox({ installation, disconnecting, onDisconnect, onChange }: Props) {
  const { t } = useTranslation();
  const { spaces } = useSpaceData();
  const space = installation.issuesProjectId ? (spaces ?? []).find((s) => s.id === installation.issuesProjectId) : undefined;

  const askDisconnect = () => {
    track(EventNames.GITHUB_DISCONNECT_CLICKED);
    openDialog({
      title: t('integrations.disconnect.title'),
      body: t('integrations.disconnect.message'),
      primaryButton: { text: t('integrations.disconnect.confirm'), variant: 'cancel', onClick: () => onDisconnect(installation) },
      secondaryButton: { text: t('integrations.disconnect.cancel') },
    });
  };

  return (
    <div data-testid="github-installation" data-id={installation.id} className="flex flex-col gap-3 rounded-md border border-primaryBorder p-3">
      <div className="flex items-center gap-2">
        <Icon icon={qvCheck} size="small" className="text-green" />
        <span data-testid="github-account" className="text-sm font-medium">
          {installation.accountLogin}
        </span>
        <span className="text-xs text-tertiaryText">{capitalised(installation.targetType)}</span>
        <span className="flex-1" />
        <Button size="small" variant="secondary" data-testid="github-configure" onClick={() => openConfigure(installation, t)}>
          {t('integrations.github.configure')}
        </Button>
        <Button size="small" variant="secondary" data-testid="github-disconnect" isLoading={disconnecting} disabled={disconnecting} onClick={askDisconnect}>
          {t('integrations.github.disconnect')}
        </Button>
      </div>

      {(installation.repositories ?? []).length > 0 && (
        <div className="flex flex-col gap-1">
          <div className="text-xs font-medium text-secondaryText">{t('integrations.github.repositories')}</div>
          <ul className="flex flex-wrap gap-1">
            {(installation.repositories ?? []).map((r) => (
              <li key={r.id} data-testid="github-repository" className="rounded border border-primaryBorder px-2 py-0.5 text-xs">
                <a href={r.htmlUrl ?? undefined} target="_blank" rel="noreferrer noopener">
                  {r.fullName}
                </a>
                {r.project?.name && <span className="text-tertiaryText">{` · ${r.project.name}`}</span>}
              </li>
            ))}
          </ul>
        </div>
      )}

      <div className="flex flex-col gap-2">
        <div className="text-xs font-medium text-secondaryText">{t('integrations.github.syncOptions')}</div>
        {SYNC_OPTIONS.map((option) => (
          <label key={option} data-testid={`github-option-${option}`} className="flex cursor-pointer items-start gap-2">
            <Checkbox className="mt-0.5" checked={optionOn(installation, option)} onCheckedChange={(on) => onChange(installation, { [option]: on } as SyncChange)} />
            <span className="flex flex-col">
              <span className="text-sm">{t(LABELS[option][0])}</span>
              <span className="text-xs text-tertiaryText">{t(LABELS[option][1])}</span>
            </span>
          </label>
        ))}
        {optionOn(installation, 'createTasksFromIssues') && (
          <div className="flex items-center gap-2 pl-6 text-sm">
            <span>{t('integrations.github.defaultSpace')}</span>
            <DropdownMenu>
              <DropdownMenu.Trigger>
                <button type="button" data-testid="github-default-space" className="flex h-7 items-center gap-2 rounded-md border border-primaryBorder px-2 text-sm">
                  {space ? (
                    <>
                      <SpaceAvatar space={space} />
                      <span>{space.name}</span>
                    </>
                  ) : (
                    <span className="text-tertiaryText">{t('integrations.github.selectSpace')}</span>
                  )}
                </button>
              </DropdownMenu.Trigger>
              <DropdownMenu.Content align="start" className="max-h-[260px]">
                <ListProjects Item={DropdownMenu.Item} enableClearButton projectId={installation.issuesProjectId} onClick={(s) => onChange(installation, { issuesProjectId: s?.id ?? '' })} />
              </DropdownMenu.Content>
            </DropdownMenu>
          </div>
        )}
      </div>
    </div>
  );
}
