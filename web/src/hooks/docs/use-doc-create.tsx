import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useMutation } from '@apollo/client/react';
import { SET_WORKSPACE } from '../../js/graphql/docs';
import type { Wall } from '../../js/types';
import { updateDocCache } from '../../utils/cache-update';
import optimisticResponses from '../../utils/optimistic';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';
import { Icon, openDialog, qvLink, showToast } from '../../vestrel';
import { useCreatedToast } from '../use-created-toast';
import { useParams } from '../use-params-wrapper';

export type EmbedType = 'doc' | 'sheet' | 'slide' | 'url';

export interface SetWorkspaceVariables {
  id?: string;
  title?: string;
  project?: string;
  folder?: string;
  description?: string;
  cover?: string;
}

const EXAMPLES: Record<EmbedType, string> = {
  doc: 'https://docs.google.com/document/d/…',
  sheet: 'https://docs.google.com/spreadsheets/d/…',
  slide: 'https://docs.google.com/presentation/d/…',
  url: 'https://...',
};

/** Google's kinds embed only Google's own pages; a plain link may be any https page. */
const PROVIDER_HOSTS: Partial<Record<EmbedType, string[]>> = {
  doc: ['docs.google.com'],
  sheet: ['docs.google.com'],
  slide: ['docs.google.com'],
};

/** Whether an https address may be embedded as this kind. */
export function embeddable(kind: EmbedType, address: string): boolean {
  const hosts = PROVIDER_HOSTS[kind];
  if (!hosts) return true;
  try {
    return hosts.includes(new URL(address).hostname);
  } catch {
    return false;
  }
}

/** The address of a doc's page. */
export const docPath = (doc: Pick<Wall, 'id' | 'folder' | 'project'>, fallbackSpace?: string) =>
  `/${doc.project?.id ?? fallbackSpace ?? 'overview'}/docs${doc.folder?.id ? `/${doc.folder.id}` : ''}/d/${doc.id}`;

/** Creates docs, blank or embedding another page; goes to the new doc once the server has it. */
export default function useDocCreate() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { project } = useParams();
  const createdToast = useCreatedToast();
  const [mutate] = useMutation<{ setWorkspace: Wall }>(SET_WORKSPACE);

  const setWorkspace = useCallback(
    async ({ variables }: { variables: SetWorkspaceVariables }) => {
      const result = await mutate({
        variables,
        optimisticResponse: variables.id ? (optimisticResponses.setDoc(variables) as { setWorkspace: Wall }) : undefined,
        update: (cache, { data }) => {
          if (data?.setWorkspace) updateDocCache(cache, data.setWorkspace);
        },
      });
      const doc = result.data?.setWorkspace;
      if (!doc) return result;
      track(EventNames.DOC_CREATED, { ...variables });
      // Only the server's answer: edits of a doc it does not have yet would fail.
      const path = docPath(doc, project);
      navigate(path);
      if (doc.project?.id && doc.project.id !== project) {
        createdToast({ kind: 'doc', name: doc.title ?? undefined, projectId: doc.project.id, open: () => navigate(path) });
      }
      return result;
    },
    [createdToast, mutate, navigate, project],
  );

  const handleEmbeded = useCallback(
    (kind: EmbedType) =>
      openDialog({
        variant: 'creation',
        imageHeader: <Icon icon={qvLink} size="large" />,
        title: t('docs.embed'),
        body: '',
        description: t('placeholders.title'),
        secondaryInput: EXAMPLES[kind],
        primaryButton: {
          text: t('general.create'),
          onClick: ({ primaryValue, secondaryValue }) => {
            const address = secondaryValue.trim();
            if (!address) return;
            if (!address.startsWith('https://')) {
              showToast({ variant: 'info', title: t('docs.url_must_start'), description: 'https://' });
              return;
            }
            if (!embeddable(kind, address)) {
              showToast({ variant: 'info', title: t('docs.url_must_start'), description: EXAMPLES[kind] });
              return;
            }
            void setWorkspace({
              variables: { title: primaryValue.trim() || `Untitled ${kind}`, description: address, project },
            }).catch(() => undefined);
          },
        },
        secondaryButton: { text: t('general.discard') },
      }),
    [project, setWorkspace, t],
  );

  return { setWorkspace, handleEmbeded };
}
