import { useQuery } from '@apollo/client/react';
import { Skeleton } from '../../../../../vestrel';
import { GET_TEAM_DATA } from '../../../../../js/graphql/share';

/** The room's team: its logo (or the product's) and its name. */
export function MeetingHeader({ meetingroomId }: { meetingroomId: string }) {
  const { data, loading } = useQuery<{ getTeamData?: { logo?: string | null; name?: string | null } | null }>(GET_TEAM_DATA, {
    variables: { meetingroom: meetingroomId },
  });
  const team = data?.getTeamData;
  return (
    <header data-testid="meeting-header" className="flex h-14 shrink-0 items-center gap-3 border-b border-primaryBorder bg-primary px-6">
      {loading && !team ? (
        <>
          <Skeleton width={96} height={24} />
          <Skeleton width={120} height={16} />
        </>
      ) : (
        <>
          {team?.logo ? (
            <img src={team.logo} alt={team.name ?? ''} className="h-7 max-w-[160px] object-contain" />
          ) : (
            <img src="/images/logos/Logo.svg" alt="Tessarune" className="h-7 max-w-[160px] object-contain" />
          )}
          {team?.name && (
            <>
              <span className="h-6 w-px bg-primaryBorder" />
              <span className="font-semibold text-primaryText">{team.name}</span>
            </>
          )}
        </>
      )}
    </header>
  );
}
