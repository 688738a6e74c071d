import { Button, cn, Icon, qvMuApple, qvMuGoogle } from "../../../vestrel";

/** The handlers come from the page's one authentication state, so a page never runs two of them. */
export function SocialAuthButtons({
  className,
  onGoogle,
  onApple,
}: {
  className?: string;
  onGoogle: () => void;
  onApple: () => void;
}) {
  return (
    <div className={cn("flex w-full flex-row gap-3", className)}>
      <Button type="button" variant="secondary" version="squared" className="flex-1" onClick={onGoogle} startAdornment={<Icon icon={qvMuGoogle} />}>
        Google
      </Button>
      {/* The Apple mark takes the button's text colour, so it shows in both themes. */}
      <Button type="button" variant="secondary" version="squared" className="flex-1" onClick={onApple} startAdornment={<Icon icon={qvMuApple} className="text-current" />}>
        Apple
      </Button>
    </div>
  );
}
