import { useQuery } from "@apollo/client/react";
import { GET_FILES } from "../../js/graphql/lists";
import { Error } from "../../components/basics/Error";

type FilesData = { getFiles: { id: string }[] | null };

/** A page's failure path: the workspace's files query, with the failure view while it fails. */
export function FailureStory() {
  const { data, error, loading, refetch } = useQuery<FilesData>(GET_FILES, {
    variables: {},
    fetchPolicy: "network-only",
    notifyOnNetworkStatusChange: true,
  });
  return (
    <section className="h-[520px] bg-secondary p-4 text-primaryText" data-testid="story-failure">
      {error ? (
        // A failed retry shows the view again; nothing to do with the rejection here.
        <Error onClick={() => void refetch().catch(() => undefined)} />
      ) : loading ? (
        <p data-testid="story-files-loading">…</p>
      ) : (
        <p data-testid="story-files">{data?.getFiles?.length ?? 0} files</p>
      )}
    </section>
  );
}
