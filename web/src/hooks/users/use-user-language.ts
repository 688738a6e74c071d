import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { EDI_USER_LANGUAGE } from '../../js/graphql/workspace';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';

export function useUserLanguage() {
  const [mutate, { loading }] = useMutation(EDI_USER_LANGUAGE);
  const ediUserLanguage = useCallback(
    async ({ variables }: { variables: { id: string; language?: string; type?: string } }) => {
      const result = await mutate({ variables });
      track(EventNames.USER_LANGUAGE_UPDATED, { ...variables });
      return result;
    },
    [mutate],
  );
  return { ediUserLanguage, loading };
}
