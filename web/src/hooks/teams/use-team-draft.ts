import { useEffect, useRef, useState } from 'react';
import { useTeamCurrent } from './use-team-current';

/**
 * A pending name, address and logo for the current team, copied from it once it
 * has loaded; `unchanged` while all three equal the team's (missing counts as empty).
 */
export function useTeamDraft() {
  const { team } = useTeamCurrent();
  const [name, setName] = useState(team.name ?? '');
  const [url, setUrl] = useState(team.url ?? '');
  const [logo, setLogo] = useState(team.logo ?? '');

  const loadedId = useRef<string | undefined>(undefined);
  useEffect(() => {
    if (!team.id || loadedId.current === team.id) return;
    loadedId.current = team.id;
    setName(team.name ?? '');
    setUrl(team.url ?? '');
    setLogo(team.logo ?? '');
  }, [team.id, team.name, team.url, team.logo]);

  const unchanged = name === (team.name ?? '') && url === (team.url ?? '') && logo === (team.logo ?? '');
  return { name, setName, url, setUrl, logo, setLogo, unchanged };
}
