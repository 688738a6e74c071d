import { useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { webDomain } from '../../../../../hooks/teams/team-host';
import { useTeam } from '../../../../../hooks/teams/use-team';
import { useTeamDraft } from '../../../../../hooks/teams/use-team-draft';
import { Button, Icon, ImageUpdate, Switch, openDialog, qvSettings } from '../../../../../vestrel';
import { Header } from '../Header';
import { pickImage } from '../SideDrawer';

/** A typed team address as a host label: lower case, each run of blanks one hyphen, nothing but a-z, 0-9 and '-'. */
export const teamAddress = (typed: string) =>
  typed
    .toLowerCase()
    .replace(/\s+/g, '-')
    .replace(/[^a-z0-9-]/g, '');

function Row({ label, note, children }: { label: ReactNode; note?: ReactNode; children: ReactNode }) {
  return (
    <div className="flex flex-wrap items-start gap-4 border-b border-primaryBorder py-4">
      <div className="flex w-56 flex-col gap-0.5">
        <span className="text-sm font-medium">{label}</span>
        {note && <span className="text-xs text-tertiaryText">{note}</span>}
      </div>
      <div className="flex min-w-0 flex-1 flex-col gap-1">{children}</div>
    </div>
  );
}

/** The team's own settings: logo, name, assistant mentions, web address, and leaving the team. */
export default function TeamSettings() {
  const { t } = useTranslation();
  const { team, handleSubmit, handleUpdateSettings, handleLeave } = useTeam();
  const { name, setName, url, setUrl, logo, setLogo, unchanged } = useTeamDraft();
  const [picked, setPicked] = useState('');
  const [saving, setSaving] = useState(false);
  const input = useRef<HTMLInputElement>(null);

  const onPick = pickImage(setPicked);

  const leave = () =>
    openDialog({
      imageHeader: <Icon icon={qvSettings} />,
      title: team.name || 'Team',
      body: t('messages.sure-leave', { name: t('profile.workspace') }),
      primaryButton: { text: t('general.leaveworkspace'), variant: 'cancel', onClick: () => void handleLeave() },
      secondaryButton: { text: t('general.cancel') },
    });

  const submit = async () => {
    setSaving(true);
    try {
      await handleSubmit(name, url, logo);
    } finally {
      setSaving(false);
    }
  };

  return (
    <div data-testid="team-settings" className="flex h-full min-h-0 flex-col">
      <Header icon={qvSettings} title={t('general.general')} />
      <div className="flex min-h-0 flex-1 flex-col overflow-y-auto px-4">
        <Row label={t('general.logo')} note="Upload your team logo">
          <button
            type="button"
            data-testid="team-logo"
            className="flex aspect-[3/2] w-[150px] items-center justify-center overflow-hidden rounded-md border border-primaryBorder text-xs text-tertiaryText"
            onClick={() => input.current?.click()}
          >
            {logo ? <img src={logo} alt="" className="h-full w-full object-cover" /> : 'No logo'}
          </button>
          <div className="flex items-center gap-2">
            <Button size="small" variant="secondary" onClick={() => input.current?.click()}>
              Change Logo
            </Button>
            <span className="text-xs text-tertiaryText">PNG or JPG · 3:2 ratio</span>
          </div>
          <input ref={input} data-testid="team-logo-input" type="file" accept="image/png,image/jpeg" className="hidden" onChange={(e) => void onPick(e)} />
          {picked && <ImageUpdate variant="logo" image={picked} setImage={setPicked} onChange={setLogo} />}
        </Row>
        <Row label={t('general.name')} note={t('general.namedescription')}>
          <input
            data-testid="team-name"
            className="h-8 rounded-md border border-primaryBorder bg-transparent px-2 text-sm outline-none"
            placeholder={t('placeholders.workspacename')}
            value={name}
            onChange={(e) => setName(e.target.value)}
          />
        </Row>
        <Row label="@brain Mention" note="Enable @brain mentions to quickly access AI assistance">
          <Switch
            data-testid="team-brain-mention"
            checked={team.brainMention ?? false}
            onCheckedChange={(brainMention) => void handleUpdateSettings({ brainMention })}
          />
        </Row>
        <Row label={t('profile.teams.customurl')} note={t('profile.teams.customurldescription')}>
          <div className="flex items-center gap-1">
            <input
              data-testid="team-url"
              className="h-8 min-w-0 flex-1 rounded-md border border-primaryBorder bg-transparent px-2 text-sm outline-none"
              placeholder={t('placeholders.customizedurl')}
              value={url}
              onChange={(e) => setUrl(teamAddress(e.target.value))}
            />
            <span className="text-sm text-tertiaryText">{`.${webDomain()}`}</span>
          </div>
        </Row>
        <Row label="Leave Team">
          <Button size="small" variant="cancel" className="w-fit" data-testid="team-leave" onClick={leave}>
            Leave Team
          </Button>
        </Row>
      </div>
      <div className="sticky bottom-0 flex justify-end border-t border-primaryBorder bg-primary p-3">
        <Button size="small" data-testid="team-update" disabled={unchanged || saving} isLoading={saving} onClick={() => void submit()}>
          {t('general.update')}
        </Button>
      </div>
    </div>
  );
}
