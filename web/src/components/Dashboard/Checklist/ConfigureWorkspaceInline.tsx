import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { webDomain } from '../../../hooks/teams/team-host';
import { useConfigureWorkspace } from '../../../hooks/teams/use-configure-workspace';
import { useTeam } from '../../../hooks/teams/use-team';
import { useTeamDraft } from '../../../hooks/teams/use-team-draft';
import type { TeamOnboarding } from '../../../js/types';
import { Button, ImageUpdate, Input, qvBrush, showToast } from '../../../vestrel';
import { pickImage } from '../Mainscreen/Profile/SideDrawer';
import { useChecklistStore } from '../../stores/checklist-state';
import { Panel } from './Panel';

/** A typed custom address: lower case, nothing but a-z, 0-9 and '-'. */
export const customUrl = (typed: string) => typed.toLowerCase().replace(/[^a-z0-9-]/g, '');

/** The team's stored answers, unchanged, with the workspace marked as configured. */
export const configuredAnswers = (o: TeamOnboarding | null | undefined) => ({
  role: o?.role,
  teamSize: o?.teamSize,
  workType: o?.workType,
  currentTools: o?.currentTools,
  interestedFeatures: o?.interestedFeatures,
  setupWorkspace: o?.setupWorkspace,
  initialModal: o?.initialModal,
  configureWorkspace: true,
});

/** The team's logo, name and web address, from the getting-started checklist. */
export function ConfigureWorkspaceInline() {
  const { t } = useTranslation();
  const { team, handleSubmit } = useTeam();
  const { configureWorkspace } = useConfigureWorkspace();
  const { name, setName, url, setUrl, logo, setLogo, unchanged } = useTeamDraft();
  const setModalType = useChecklistStore((s) => s.setModalType);
  const [picked, setPicked] = useState('');
  const [saving, setSaving] = useState(false);
  const input = useRef<HTMLInputElement>(null);

  const save = async () => {
    if (!team.id) return;
    setSaving(true);
    let failed = false;
    const configure = () =>
      configureWorkspace(team.id!, configuredAnswers(team.onboarding)).then(
        (answer) => {
          if (!answer) failed = true;
        },
        () => {
          failed = true;
        },
      );
    if (unchanged) await configure();
    // The step is sent before a changed address moves the page to the team's new host.
    else if (!(await handleSubmit(name, url, logo, configure))) failed = true;
    setSaving(false);
    if (failed) showToast({ variant: 'error', title: t('onboarding.configureWorkspace.saveError'), description: t('onboarding.configureWorkspace.saveErrorDesc') });
    else setModalType('main');
  };

  return (
    <Panel
      testId="checklist-configure"
      icon={qvBrush}
      title={t('onboarding.configureWorkspace.title')}
      onBack={() => setModalType('main')}
      footer={
        <>
          <Button variant="secondary" size="small" onClick={() => setModalType('main')}>
            {t('general.cancel')}
          </Button>
          <Button size="small" data-testid="configure-save" disabled={saving} isLoading={saving} onClick={() => void save()}>
            {t('onboarding.configureWorkspace.save')}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-3">
        <div className="flex items-center justify-between">
          <span className="text-sm font-medium">{t('onboarding.configureWorkspace.logo')}</span>
          <button
            type="button"
            data-testid="configure-logo"
            onClick={() => input.current?.click()}
            className="group relative flex h-[38px] w-[52px] items-center justify-center overflow-hidden rounded-md border border-primaryBorder bg-white hover:border-blue"
          >
            <img src={logo || '/images/logos/Logo.svg'} alt="" className="h-[26px] w-9 object-contain" />
            <span className="absolute inset-0 hidden items-center justify-center bg-black/40 text-[10px] font-medium text-white group-hover:flex">
              {t('onboarding.configureWorkspace.change')}
            </span>
          </button>
          <input ref={input} data-testid="configure-logo-input" type="file" accept="image/png,image/jpeg" className="hidden" onChange={(e) => void pickImage(setPicked)(e)} />
          {picked && <ImageUpdate variant="logo" image={picked} setImage={setPicked} onChange={setLogo} />}
        </div>
        <label className="flex flex-col gap-1">
          <span className="text-sm font-medium">{t('onboarding.configureWorkspace.workspaceName')}</span>
          <Input data-testid="configure-name" fontSize="small" placeholder="My Team Workspace" value={name} onChange={(e) => setName(e.target.value)} />
        </label>
        <label className="flex flex-col gap-1">
          <span className="text-sm font-medium">{t('onboarding.configureWorkspace.customUrl')}</span>
          <span className="flex items-center">
            <Input data-testid="configure-url" fontSize="small" placeholder="my-team" value={url} onChange={(e) => setUrl(customUrl(e.target.value))} className="rounded-r-none" />
            <span className="flex h-8 shrink-0 items-center rounded-r-md border border-l-0 border-primaryBorder bg-secondary px-2 text-xs text-tertiaryText">{`.${webDomain()}`}</span>
          </span>
        </label>
      </div>
    </Panel>
  );
}
