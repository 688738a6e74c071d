import type { ComponentProps } from "react";
import { Tooltip as TooltipPrimitive } from "radix-ui";
import { clsx } from "clsx";
import { usePortalContainer } from "../theme/portal";

/** Every kit tooltip opens after the pointer rests this long on its trigger. */
export const TOOLTIP_DELAY_MS = 300;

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

export const Tooltip = Object.assign(TooltipPrimitive.Root, {
  Trigger,
  Content,
  Arrow,
});
