import { useSyncExternalStore, type ComponentProps } from "react";
import { Tooltip as TooltipPrimitive } from "radix-ui";
import { clsx } from "clsx";
import { usePortalContainer } from "../theme/portal";

/** Every kit tooltip opens after the pointer rests this long on its trigger. */
export const TOOLTIP_DELAY_MS = 300;

// Each tooltip brings its own Radix provider, so the page's root does not load
// tooltip code. The provider's skip-delay is kept here for the whole page: once
// a tooltip has opened, the next opens at once until none has been open for
// TOOLTIP_DELAY_MS.
let openDelayed = true;
let skipTimer = 0;
const listeners = new Set<() => void>();

function setOpenDelayed(value: boolean) {
  if (openDelayed === value) return;
  openDelayed = value;
  for (const listener of listeners) listener();
}

function subscribe(listener: () => void) {
  listeners.add(listener);
  return () => void listeners.delete(listener);
}

function noteOpenChange(open: boolean) {
  window.clearTimeout(skipTimer);
  if (open) setOpenDelayed(false);
  else skipTimer = window.setTimeout(() => setOpenDelayed(true), TOOLTIP_DELAY_MS);
}

function Root({ delayDuration, onOpenChange, ...rest }: ComponentProps<typeof TooltipPrimitive.Root>) {
  const delayed = useSyncExternalStore(subscribe, () => openDelayed, () => true);
  return (
    <TooltipPrimitive.Provider delayDuration={TOOLTIP_DELAY_MS} skipDelayDuration={0}>
      <TooltipPrimitive.Root
        delayDuration={delayDuration ?? (delayed ? TOOLTIP_DELAY_MS : 0)}
        onOpenChange={(open) => {
          noteOpenChange(open);
          onOpenChange?.(open);
        }}
        {...rest}
      />
    </TooltipPrimitive.Provider>
  );
}

function Trigger(props: ComponentProps<typeof TooltipPrimitive.Trigger>) {
  return <TooltipPrimitive.Trigger asChild {...props} />;
}

function Content({
  className,
  side = "top",
  sideOffset = 5,
  align = "center",
  alignOffset = 0,
  ...rest
}: ComponentProps<typeof TooltipPrimitive.Content>) {
  const container = usePortalContainer();
  return (
    <TooltipPrimitive.Portal container={container}>
      <TooltipPrimitive.Content
        side={side}
        sideOffset={sideOffset}
        align={align}
        alignOffset={alignOffset}
        className={clsx(
          "z-dropdown rounded-small bg-black px-2 py-1 text-sm text-white shadow-md",
          "data-[state=delayed-open]:animate-fadeIn data-[state=instant-open]:animate-fadeIn",
          className,
        )}
        {...rest}
      />
    </TooltipPrimitive.Portal>
  );
}

function Arrow({ className, ...rest }: ComponentProps<typeof TooltipPrimitive.Arrow>) {
  return <TooltipPrimitive.Arrow className={clsx("fill-current", className)} {...rest} />;
}

export const Tooltip = Object.assign(Root, {
  Trigger,
  Content,
  Arrow,
});
