import { useState, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { GithubLink, Task } from '../../../../../js/types';
import { useTaskResources, webLink } from '../../../../../hooks/tasks/use-task-resources';
import { openWindow } from '../../../../../utils/helpers/open-window';
import { Button, cn, DropdownMenu, Icon, qvEllipsis, qvLink, qvPlus, Tooltip, useClipboard } from '../../../../../vestrel';

const STATE_COLOUR: Record<string, string> = { merged: 'text-purple-600', open: 'text-green-600', closed: 'text-red-600' };

const isGithubItem = (link: GithubLink) => link.type === 'PR' || link.type === 'COMMIT';

/** The host of an address, or the address itself when it cannot be read. */
function hostOf(url: string): string {
  try {
    return new URL(url).host || url;
  } catch {
    return url;
  }
}

/** A deployment preview's address from a link's metadata, when it is a web address. */
export function previewAddress(link: Pick<GithubLink, 'metadata'>): string | null {
  const meta = (link.metadata ?? {}) as Record<string, unknown>;
  const raw = meta.previewUrl ?? meta.vercelPreviewUrl;
  return typeof raw === 'string' ? webLink(raw) : null;
}

/** Opens a web address in a window of its own (in the desktop program, through the system). */
function openLink(url: string | null) {
  if (url) openWindow({ url });
}

/** A web address as a link that opens through `openWindow`; any other address is only text. */
export function SafeLink({ url, className, children }: { url: string | null | undefined; className?: string; children: React.ReactNode }) {
  const safe = url ? webLink(url) : null;
  if (!safe) return <span className={className}>{children}</span>;
  return (
    <a
      href={safe}
      target="_blank"
      rel="noopener noreferrer"
      className={className}
      onClick={(e: MouseEvent) => {
        e.preventDefault();
        openLink(safe);
      }}
    >
      {children}
    </a>
  );
}

function LinkRow({ link, onRemove }: { link: GithubLink; onRemove: () => void }) {
  const { t } = useTranslation();
  const { copyToClipboard } = useClipboard();
  const url = link.url ?? '';
  const safe = webLink(url);
  const preview = previewAddress(link);
  const colour = STATE_COLOUR[link.state ?? ''] ?? 'text-tertiaryText';
  const reference = isGithubItem(link) ? (link.number != null ? `#${link.number}` : (link.githubId ?? '').slice(0, 7)) : null;
  return (
    <div className="group flex flex-col gap-0.5" data-testid="resource-row" data-url={url}>
      <div className="flex items-center gap-2 text-sm">
        <SafeLink url={url} className="flex min-w-0 flex-1 items-center gap-2 hover:underline">
          <Icon icon={qvLink} size="xsmall" className={colour} />
          <span className="truncate">{link.title || hostOf(url)}</span>
          {reference && <span className="shrink-0 text-xs text-secondaryText">{reference}</span>}
          {link.state && <span className={cn('shrink-0 text-xs', colour)}>{link.state}</span>}
        </SafeLink>
        <DropdownMenu>
          <DropdownMenu.Trigger>
            <button type="button" aria-label="resource menu" className="invisible rounded p-0.5 hover:bg-primary-hover group-hover:visible">
              <Icon icon={qvEllipsis} size="xsmall" />
            </button>
          </DropdownMenu.Trigger>
          <DropdownMenu.Content>
            {safe && (
              <DropdownMenu.Item onClick={() => openLink(safe)}>{isGithubItem(link) ? t('task_view.open_github') : t('task_view.open_link')}</DropdownMenu.Item>
            )}
            {preview && <DropdownMenu.Item onClick={() => openLink(preview)}>{t('task_view.open_preview')}</DropdownMenu.Item>}
            <DropdownMenu.Item onClick={() => void copyToClipboard(url, undefined, t('task_view.copied', 'Copied'))}>{t('task_view.copy_link')}</DropdownMenu.Item>
            <DropdownMenu.Item onClick={onRemove}>{t('task_view.remove')}</DropdownMenu.Item>
          </DropdownMenu.Content>
        </DropdownMenu>
      </div>
      {preview && (
        <button type="button" className="ml-5 w-fit rounded bg-gray-800 px-1.5 text-[10px] text-white" onClick={() => openLink(preview)}>
          {t('task_view.preview')}
        </button>
      )}
    </div>
  );
}

/** "Resources": the task's pull requests and web links, and the field that links another. */
export function GithubSection({ task }: { task: Pick<Task, 'id' | 'githubLinks'> }) {
  const { t } = useTranslation();
  const { addLink, removeLink, linking } = useTaskResources(task.id);
  const [open, setOpen] = useState(false);
  const [text, setText] = useState('');
  const close = () => {
    setOpen(false);
    setText('');
  };
  const submit = async () => {
    if (await addLink(text)) close();
  };
  const links = (task.githubLinks ?? []).filter(Boolean);

  return (
    <div className="flex flex-col gap-2 bg-secondary p-3" data-testid="resources">
      <div className="flex items-center justify-between">
        <span className="text-xs font-medium text-secondaryText">{t('task_view.resources')}</span>
        <Tooltip>
          <Tooltip.Trigger>
            <button type="button" aria-label={t('task_view.add_link')} data-testid="resource-add" className="rounded p-0.5 hover:bg-primary-hover" onClick={() => setOpen(true)}>
              <Icon icon={qvPlus} size="xsmall" />
            </button>
          </Tooltip.Trigger>
          <Tooltip.Content>{t('task_view.add_link')}</Tooltip.Content>
        </Tooltip>
      </div>
      {open && (
        <div className="flex flex-col gap-1.5">
          <input
            autoFocus
            data-testid="resource-input"
            data-escape-closes-field
            value={text}
            placeholder="https://..."
            className="h-8 rounded-md border border-primaryBorder bg-primary px-2 text-sm outline-none focus:border-blue"
            onChange={(e) => setText(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === 'Enter') void submit();
              if (e.key === 'Escape') close();
            }}
          />
          <div className="flex justify-end gap-1.5">
            <Button variant="ghost" size="xsmall" onClick={close}>
              {t('general.cancel')}
            </Button>
            <Button size="xsmall" disabled={linking} onClick={() => void submit()} data-testid="resource-link">
              {t('task_view.link')}
            </Button>
          </div>
        </div>
      )}
      {links.map((link) => (
        <LinkRow key={link.id} link={link} onRemove={() => void removeLink(link.id)} />
      ))}
    </div>
  );
}

export default GithubSection;
