type ErrorWithGraphqlErrors = { message?: string; errors?: ReadonlyArray<{ message?: string }> } | null | undefined;

// The error's own message followed by every GraphQL error message, lower-cased.
function errorText(error: ErrorWithGraphqlErrors): string {
  if (!error) return "";
  const parts = [error.message ?? "", ...(error.errors ?? []).map((e) => e?.message ?? "")];
  return parts.join(" ").toLowerCase();
}

/** The document belongs to another workspace, or is not a document of this one. */
export function isWrongWorkspaceWallError(error?: ErrorWithGraphqlErrors): boolean {
  const text = errorText(error);
  return text.includes("wrong workspace") || text.includes("wrong wall");
}

/** The asked document was deleted. */
export function isWallGoneError(error?: ErrorWithGraphqlErrors): boolean {
  return errorText(error).includes("cannot return null for non-nullable field query.getwall");
}
