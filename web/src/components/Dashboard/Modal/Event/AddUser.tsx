import { useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EventType, User } from '../../../../js/types';
import { validateEmail } from '../../../../js/utils';
import { replyOf } from '../../../../hooks/events/event-people';
import type { Guest } from '../../../../hooks/events/use-event-form';
import { isBrainUser } from '../../../../hooks/users/brain-user';
import { useUsers } from '../../../../hooks/users/use-users';
import { readUserCookie } from '../../../../utils/cookies';
import { cn, Icon, qvClose } from '../../../../vestrel';
import { fullName, UserAvatar } from '../../../basics/UserAvatar';

const STATUS_COLOR = { accepted: 'bg-green', rejected: 'bg-red', invited: 'bg-yellow' } as const;

/** The members a query offers: not chosen yet, not the user, whose name or e-mail contains it. */
export function guestCandidates(members: readonly User[], chosen: readonly Guest[], query: string, me: string | undefined): User[] {
  const q = query.trim().toLowerCase();
  const taken = new Set(chosen.flatMap((g) => (typeof g === 'string' ? [] : [g.id])));
  return members.filter(
    (u) =>
      u.id !== me &&
      !isBrainUser(u.id) &&
      !taken.has(u.id) &&
      [u.firstname, u.lastname, u.email].some((text) => (text ?? '').toLowerCase().includes(q)),
  );
}

export interface AddUserProps {
  guests: readonly Guest[];
  setGuests: (guests: Guest[]) => void;
  /** The saved event, whose members show their answer. */
  event?: EventType;
}

/** The guest picker: team members by name or e-mail, or the address of someone outside the team. */
export function AddUser({ guests, setGuests, event }: AddUserProps) {
  const { t } = useTranslation();
  const { users } = useUsers();
  const [query, setQuery] = useState('');
  const [open, setOpen] = useState(false);
  const closing = useRef<number | undefined>(undefined);
  const me = readUserCookie()?.id;

  const candidates = useMemo(() => guestCandidates(users, guests, query, me), [users, guests, query, me]);
  const address = query.trim().toLowerCase();
  const offerAddress = !candidates.length && validateEmail(address) && !guests.includes(address);

  const choose = (guest: Guest) => {
    setGuests([...guests, guest]);
    setQuery('');
    setOpen(false);
  };

  return (
    <div className="flex w-full flex-col gap-2">
      <div className="relative">
        <input
          data-testid="event-guest-input"
          value={query}
          placeholder={t('events.guest-placeholder')}
          className="h-9 w-full rounded-md border border-primaryBorder bg-primary px-3 text-sm outline-none placeholder:text-tertiaryText focus:border-blue"
          onChange={(e) => {
            setQuery(e.target.value);
            setOpen(true);
          }}
          onFocus={() => {
            window.clearTimeout(closing.current);
            setOpen(true);
          }}
          // A choice made by pointer lands before the list goes.
          onBlur={() => (closing.current = window.setTimeout(() => setOpen(false), 100))}
          onKeyDown={(e) => {
            if (e.key === 'Enter') e.stopPropagation();
          }}
        />
        {open && (candidates.length > 0 || offerAddress) && (
          <div role="listbox" className="absolute inset-x-0 top-10 z-10 flex max-h-48 flex-col overflow-y-auto rounded-md border border-primaryBorder bg-primary p-1 shadow-popup">
            {candidates.map((u) => (
              <button key={u.id} type="button" role="option" aria-selected={false} data-testid="event-guest-option" className="flex h-8 items-center gap-2 rounded-sm px-2 text-left text-sm hover:bg-hover" onMouseDown={(e) => e.preventDefault()} onClick={() => choose(u)}>
                <UserAvatar user={u} size="3xsmall" />
                <span className="truncate">{fullName(u) || u.email}</span>
                <span className="ml-auto truncate text-xs text-tertiaryText">{u.email}</span>
              </button>
            ))}
            {offerAddress && (
              <button type="button" role="option" aria-selected={false} data-testid="event-guest-address" className="flex h-8 items-center gap-2 rounded-sm px-2 text-left text-sm hover:bg-hover" onMouseDown={(e) => e.preventDefault()} onClick={() => choose(address)}>
                {address}
              </button>
            )}
          </div>
        )}
      </div>
      {guests.length === 0 ? (
        <p className="text-xs text-tertiaryText">{t('events.no-guests')}</p>
      ) : (
        <ul className="flex flex-col gap-1" data-testid="event-guests">
          {guests.map((g) => {
            const key = typeof g === 'string' ? g : g.id;
            const reply = event && typeof g !== 'string' ? replyOf(event, g.id) : null;
            return (
              <li key={key} data-testid="event-guest" data-reply={reply ?? undefined} className="group flex h-8 items-center gap-2 rounded-sm px-1 text-sm hover:bg-hover">
                <span className="relative">
                  {typeof g === 'string' ? (
                    <span className="flex size-5 items-center justify-center rounded-full bg-secondary text-[10px] font-semibold uppercase">{g.charAt(0)}</span>
                  ) : (
                    <UserAvatar user={g} size="3xsmall" />
                  )}
                  {reply && reply !== 'author' && <span className={cn('absolute -bottom-0.5 -right-0.5 size-2 rounded-full border border-primary', STATUS_COLOR[reply])} />}
                </span>
                <span className="truncate">{typeof g === 'string' ? g : fullName(g) || g.email}</span>
                <button
                  type="button"
                  aria-label={t('events.remove-guest')}
                  className="ml-auto hidden rounded p-0.5 hover:bg-secondary-hover group-hover:block"
                  onClick={() => setGuests(guests.filter((x) => x !== g))}
                >
                  <Icon icon={qvClose} size="xsmall" />
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}

export default AddUser;
