import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { INVITE_LINK } from '../../js/graphql/spaces';

/** The sign-up address that invites into a space: the space and the invitation token the server made for it. */
export function inviteAddress(origin: string, spaceId: string, token: string): string {
  return `${origin}/signup/invite/${spaceId}/${token}`;
}

/** Asks the server for the space's invitation link and copies its address; answers whether it was copied. */
export function useSpaceInviteLink() {
  const [mutate, { loading }] = useMutation<{ inviteLink?: string | null }>(INVITE_LINK);

  const copyInviteLink = useCallback(
    async (spaceId: string) => {
      const { data } = await mutate({ variables: { project: spaceId } });
      const token = data?.inviteLink;
      if (!token) return false;
      await navigator.clipboard?.writeText(inviteAddress(window.location.origin, spaceId, token));
      return true;
    },
    [mutate],
  );

  return { copyInviteLink, loading };
}
