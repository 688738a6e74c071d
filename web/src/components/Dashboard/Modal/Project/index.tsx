import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useSpaceCreate } from '../../../../hooks/spaces/use-space-create';
import { useSpaceData } from '../../../../hooks/spaces/use-space-data';
import { useSpaceDelete } from '../../../../hooks/spaces/use-space-delete';
import { useSpaceUpdate } from '../../../../hooks/spaces/use-space-update';
import { useTeamCurrent } from '../../../../hooks/teams/use-team-current';
import { useTemplates, type TemplateState } from '../../../../hooks/use-templates';
import { useCurrentUser } from '../../../../hooks/users/use-current-user';
import type { Project as Space } from '../../../../js/types';
import { rcolor } from '../../../../utils/constants';
import { Avatar, Button, Dialog, Icon, qvChrevronRight, qvClose, qvPlus } from '../../../../vestrel';
import { UsersDropdown } from '../../../basics/menus/UsersDropdown';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { SpaceLogo } from '../components/SpaceLogo';
import { TemplatePicker } from '../components/TemplatePicker';

// One colour per page load, shared by every space created in it.
let pageColor: string | undefined;
export const newSpaceColor = () => (pageColor ??= rcolor());

/** Creates a space, or edits the one given as the dialog's payload. */
export default function Project({ file }: { file?: unknown }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const existing = file && typeof file === 'object' ? (file as Pick<Space, 'id'> & Partial<Space>) : undefined;
  const { resolveProject } = useSpaceData();
  const space = existing ? (resolveProject(existing) ?? (existing as Space)) : undefined;
  const { user } = useCurrentUser();
  const { users: people } = useTeamCurrent();
  const { setProject, loading: creating } = useSpaceCreate();
  const { ediProject, loading: saving } = useSpaceUpdate();
  const { handleDelete } = useSpaceDelete();
  const { getSpaceStates, applySpaceStates } = useTemplates({ skipQuery: true });
  const [name, setName] = useState(space?.name ?? '');
  const [nameError, setNameError] = useState(false);
  const [logo, setLogo] = useState(space?.logo ?? '');
  // Untouched, the members follow the records as they load: the space's people, or the current user alone.
  const [chosen, setMembers] = useState<string[] | null>(null);
  const members = chosen ?? (space ? (space.users ?? []).map((u) => u.id) : user?.id ? [user.id] : []);
  const [states, setStates] = useState<TemplateState[]>([]);
  const color = space?.color ?? newSpaceColor();
  const close = () => useDashboardStore.getState().setModal();
  const title = space ? 'Space settings' : 'New space';

  const submit = async () => {
    const trimmed = name.trim();
    if (!trimmed) {
      setNameError(true);
      return;
    }
    try {
      if (space) {
        const result = await ediProject({ variables: { id: space.id, name: trimmed, users: members, logo } });
        const saved = result.data?.ediProject;
        if (saved) {
          navigate(`/${saved.id}`);
          close();
        }
        return;
      }
      const result = await setProject({ variables: { name: trimmed, users: members, color, logo } });
      const made = result.data?.setProject;
      if (!made) return;
      if (states.length) await applySpaceStates(made.id, states);
      close();
      navigate(`/${made.id}`);
    } catch {
      // the error link has shown the server's refusal
    }
  };

  const person = (id: string) => people.find((u) => u.id === id) ?? (space?.users ?? []).find((u) => u.id === id);

  return (
    <Dialog open onOpenChange={(open) => !open && close()}>
      <Dialog.Content data-testid="space-dialog" className="w-[478px] max-w-[92vw] gap-4" aria-describedby={undefined}>
        <div className="flex flex-col gap-1 pr-6">
          <div className="flex items-center gap-2">
            <Dialog.Title className="w-auto">{title}</Dialog.Title>
            {!space && (
              <>
                <Icon icon={qvChrevronRight} size="xsmall" color="tertiaryText" />
                <TemplatePicker
                  kind="space"
                  onSelect={(template) => {
                    if (!name.trim()) setName(template.name ?? '');
                    const source = template.spaces?.[0]?.id;
                    if (source) void getSpaceStates(source).then(setStates, () => undefined);
                  }}
                />
              </>
            )}
          </div>
          {!space && <p className="text-sm text-secondaryText">Organize your team's work in a dedicated space.</p>}
        </div>
        <div className="flex items-start gap-3">
          <SpaceLogo logo={logo} name={name} color={color} onChange={setLogo} />
          <div className="flex flex-1 flex-col gap-1">
            <input
              autoFocus
              data-testid="space-name"
              className="h-10 rounded-md border border-primaryBorder bg-transparent px-2 text-sm outline-none"
              placeholder={t('placeholders.spacename')}
              value={name}
              onChange={(e) => {
                setName(e.target.value);
                setNameError(false);
              }}
              onKeyDown={(e) => {
                if (e.key === 'Enter' && name.trim()) void submit();
              }}
            />
            {nameError && (
              <span data-testid="space-name-error" className="text-xs text-red-500">
                Enter a space name
              </span>
            )}
          </div>
        </div>
        <div className="flex flex-col gap-1 text-sm font-medium">
          <span>{t('taskmanagement.members')}</span>
          <div className="flex flex-wrap items-center gap-1">
            {members.map((id) => {
              const u = person(id) ?? { id };
              return (
                <span key={id} data-testid="space-member" data-id={id} className="flex items-center gap-1 rounded-full border border-primaryBorder py-0.5 pl-0.5 pr-2 text-xs font-normal">
                  <Avatar size="small" className="rounded-full bg-accent">
                    {u.profileImg && <Avatar.Image src={u.profileImg} alt="" />}
                    <Avatar.Fallback className="text-[10px] text-white">{(u.firstname?.trim().charAt(0) || 'U').toUpperCase()}</Avatar.Fallback>
                  </Avatar>
                  {[u.firstname, u.lastname].filter(Boolean).join(' ')}
                  <button type="button" aria-label="remove" onClick={() => setMembers(members.filter((x) => x !== id))}>
                    <Icon icon={qvClose} size="xsmall" />
                  </button>
                </span>
              );
            })}
            <UsersDropdown
              allUsers={people}
              users={members.map((id) => person(id) ?? { id })}
              update={(next) => setMembers(next.map((u) => u.id))}
              trigger={
                <button type="button" data-testid="space-add-member" className="flex items-center gap-1 rounded-full border border-dashed border-primaryBorder px-2 py-0.5 text-xs font-normal">
                  <Icon icon={qvPlus} size="xsmall" />
                  Add member
                </button>
              }
            />
          </div>
        </div>
        <div className="flex justify-end gap-2">
          <Button size="small" variant="secondary" onClick={close}>
            Cancel
          </Button>
          {space && (
            <Button size="small" variant="cancel" onClick={() => handleDelete(space)}>
              Leave space
            </Button>
          )}
          <Button size="small" data-testid="space-submit" isLoading={creating || saving} disabled={creating || saving} onClick={() => void submit()}>
            {space ? 'Save changes' : 'Create space'}
          </Button>
        </div>
      </Dialog.Content>
    </Dialog>
  );
}
