/** The full-panel failure view with one button. */
function ErrorPanel({ onClick }: { onClick: () => void }) {
  return (
    <div
      role="alert"
      data-testid="failure-view"
      className="flex h-full min-h-full w-full flex-col items-center justify-center gap-4 rounded-sm bg-primary p-6 text-center text-primaryText shadow-sm"
    >
      <img src="/images/background/oops.webp" alt="" width={250} className="w-[250px]" />
      <p className="font-semibold">Oops! Something went wrong.</p>
      <p className="max-w-[400px] text-center text-secondaryText">
        Please try again in a few moments. If the problem persists, please contact our support team.
      </p>
      <button
        type="button"
        onClick={onClick}
        className="rounded-md bg-accent px-4 py-2 text-sm font-medium text-white hover:bg-accent-hover"
      >
        Try again
      </button>
    </div>
  );
}

export { ErrorPanel as Error };
export default ErrorPanel;
