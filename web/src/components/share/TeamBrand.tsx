import { useQuery } from '@apollo/client/react';
import { GET_TEAM_DATA } from '../../js/graphql/share';

/**
 * The team behind a public page (a shared file or doc, a meeting room): its logo, or the product's, and its name;
 * two placeholders while it loads.
 */
export function TeamBrand({ file, doc, meetingroom }: { file?: string; doc?: string; meetingroom?: string }) {
  const { data, loading } = useQuery<{ getTeamData: { logo?: string | null; name?: string | null } | null }>(GET_TEAM_DATA, {
    variables: { file, doc, meetingroom },
    skip: !file && !doc && !meetingroom,
  });
  const team = data?.getTeamData;
  if (loading) {
    return (
      <>
        <div className="h-7 w-24 animate-pulse rounded bg-primary-hover" />
        <div className="h-4 w-20 animate-pulse rounded bg-primary-hover" />
      </>
    );
  }
  return (
    <>
      <img
        src={team?.logo || '/images/logos/Logo.svg'}
        alt={team?.logo ? (team.name ?? '') : 'Tessarune'}
        className="h-7 max-w-[160px] object-contain"
      />
      {team?.name && (
        <>
          <span className="h-5 w-px bg-primaryBorder" />
          <span className="text-[14px] font-semibold">{team.name}</span>
        </>
      )}
    </>
  );
}
