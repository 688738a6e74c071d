const STALE_CODE = 'Failed to fetch dynamically imported module';

export function FallbackComponent({ error, resetError }: { error: unknown; resetError: () => void }) {
  const message = error instanceof Error ? error.message : 'Unknown error';
  const stale = message.includes(STALE_CODE);
  return (
    <div role="alert" className="flex h-screen w-full flex-col items-center justify-center gap-4 p-6 text-center text-primaryText">
      <p>{`An error occurred: ${message}`}</p>
      <button
        type="button"
        className="rounded-md bg-accent px-4 py-2 text-sm font-medium text-white hover:bg-accent-hover"
        onClick={stale ? () => window.location.reload() : resetError}
      >
        {stale ? 'Reload' : 'Try again'}
      </button>
    </div>
  );
}
