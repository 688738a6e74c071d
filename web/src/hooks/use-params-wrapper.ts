import { useParams as useRouterParams } from 'react-router';

export interface WorkspaceParams {
  project?: string;
  category?: string;
  id?: string;
  id2?: string;
  chatid?: string;
  meetingroom?: string;
  fileId?: string;
  docId?: string;
  invited?: string;
  user?: string;
  [key: string]: string | undefined;
}

/** The router's parameters, with the pseudo space `overview` read as "all spaces" (undefined). */
export function useParams(): WorkspaceParams {
  const params = useRouterParams() as WorkspaceParams;
  if (params.project !== 'overview') return params;
  return { ...params, project: undefined };
}
