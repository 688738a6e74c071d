import { useEffect, useRef, useState, type HTMLAttributes, type ReactNode } from 'react';
import { useFragment, useQuery } from '@apollo/client/react';
import { gql } from '@apollo/client';
import { useNavigate } from 'react-router';
import { Button, Icon, qvChrevronLeft, qvChrevronRight, qvClose, qvSearch, type IconColor, type IconDrawing } from '../../vestrel';
import { useHistoryNavigation } from '../../hooks/use-history-navigation';
import { useParams } from '../../hooks/use-params-wrapper';
import { GET_TAGS } from '../../js/graphql/lists';

const FOLDER_CRUMB = gql`
  fragment HeaderFolderCrumb on Folder {
    id
    name
    upfolder {
      id
    }
  }
`;

type FolderCrumb = { id: string; name?: string | null; upfolder?: { id: string } | null };
type ListCrumb = { id: string; name?: string | null; isSprint?: boolean | null };

export interface HeaderProps extends Omit<HTMLAttributes<HTMLDivElement>, 'title'> {
  icon: IconDrawing;
  iconColor?: IconColor;
  title?: ReactNode;
  menu?: ReactNode;
  search?: string;
  onSearch?: (text: string) => void;
  basic?: boolean;
}

function HistoryControls() {
  const { canGoBack, canGoForward, goBack, goForward } = useHistoryNavigation();
  if (!canGoBack && !canGoForward) return null;
  return (
    <div className="flex items-center" data-testid="history-controls">
      <Button variant="ghost" size="small" aria-label="Back" disabled={!canGoBack} onClick={goBack}>
        <Icon icon={qvChrevronLeft} size="small" />
      </Button>
      <Button variant="ghost" size="small" aria-label="Forward" disabled={!canGoForward} onClick={goForward}>
        <Icon icon={qvChrevronRight} size="small" />
      </Button>
    </div>
  );
}

function CollapsibleSearch({ value, onSearch }: { value: string; onSearch?: (text: string) => void }) {
  const [open, setOpen] = useState(!!value);
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (open) input.current?.focus();
  }, [open]);
  if (!open) {
    return (
      <Button variant="ghost" size="small" aria-label="Search" onClick={() => setOpen(true)}>
        <Icon icon={qvSearch} size="small" />
      </Button>
    );
  }
  return (
    <div className="flex h-8 w-[240px] items-center gap-1 rounded-md border border-primaryBorder px-2">
      <Icon icon={qvSearch} size="small" />
      <input
        ref={input}
        value={value}
        placeholder="Search..."
        className="min-w-0 flex-1 bg-transparent text-sm outline-none"
        onChange={(e) => onSearch?.(e.target.value)}
        onBlur={() => {
          if (!value) setOpen(false);
        }}
      />
      {value && (
        <button
          type="button"
          aria-label="Clear"
          // Keeps the focus in the field while clearing.
          onMouseDown={(e) => e.preventDefault()}
          onClick={() => {
            onSearch?.('');
            input.current?.focus();
          }}
        >
          <Icon icon={qvClose} size="xsmall" />
        </button>
      )}
    </div>
  );
}

/** A section page's header: icon, title, breadcrumb, history, search, extra controls and menu. */
export function Header({ icon, iconColor, title = '', menu, search = '', onSearch, className, basic = false, children, ...rest }: HeaderProps) {
  const navigate = useNavigate();
  const { project, category, id, id2 } = useParams();
  const section = `/${project ?? 'overview'}/${category ?? ''}`;

  // Watched, not read once: the crumbs appear as soon as the folder or the space's lists arrive.
  const inFolders = !basic && (category === 'files' || category === 'docs') && !!id;
  const { data: folderData } = useFragment<FolderCrumb>({ fragment: FOLDER_CRUMB, from: inFolders ? { __typename: 'Folder', id: id! } : null });
  const folder = inFolders && folderData?.id ? (folderData as FolderCrumb) : null;
  const inLists = !basic && category === 'tasks' && !!project && !!id && id !== 'unassigned';
  const { data: tagData } = useQuery(GET_TAGS, { variables: { project }, skip: !inLists, fetchPolicy: 'cache-first' });
  const list = inLists ? (tagData as { getTags?: ListCrumb[] | null } | undefined)?.getTags?.find((tag) => tag?.id === id && tag.isSprint) : undefined;
  const listName = !basic && category === 'tasks' && id === 'unassigned' ? 'Unassigned' : list?.name;
  const withSearch = category === 'files' || category === 'tasks' || (category === 'docs' && !id2);
  const withHistory = category === 'files' || category === 'docs' || category === 'tasks';

  return (
    <div data-testid="page-header" className={`flex h-12 shrink-0 items-center gap-2 border-b border-primaryBorder px-4 ${className ?? ''}`} {...rest}>
      <Icon icon={icon} size="medium" color={iconColor} alternateColor={iconColor ? undefined : true} />
      {/* At the section's top the title goes nowhere, but it still reads as the title: not a dimmed, disabled button. */}
      <Button
        variant="ghost"
        size="small"
        data-inert={!id || undefined}
        className={id ? undefined : 'cursor-default hover:bg-transparent'}
        onClick={() => {
          if (id) navigate(section);
        }}
      >
        {title}
      </Button>
      {folder && (
        <>
          {folder.upfolder?.id && (
            <>
              <Icon icon={qvChrevronRight} size="xsmall" />
              <Button variant="ghost" size="small" onClick={() => navigate(`${section}/${folder.upfolder!.id}`)}>
                ...
              </Button>
            </>
          )}
          <Icon icon={qvChrevronRight} size="xsmall" />
          <Button variant="ghost" size="small" className="max-w-[180px] truncate" onClick={() => navigate(`${section}/${folder.id}`)}>
            {folder.name}
          </Button>
        </>
      )}
      {listName && (
        <>
          <Icon icon={qvChrevronRight} size="xsmall" />
          <span className="truncate text-sm">{listName}</span>
        </>
      )}
      <div className="flex-1" />
      {withHistory && <HistoryControls />}
      {withSearch && <CollapsibleSearch value={search} onSearch={onSearch} />}
      {children}
      {(basic || (category && menu)) && menu}
    </div>
  );
}

export default Header;
