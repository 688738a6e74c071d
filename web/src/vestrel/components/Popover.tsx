import type { ComponentProps } from "react";
import { Popover as PopoverPrimitive } from "radix-ui";
import { clsx } from "clsx";
import { usePortalContainer } from "../theme/portal";

function Trigger(props: ComponentProps<typeof PopoverPrimitive.Trigger>) {
  return <PopoverPrimitive.Trigger asChild {...props} />;
}

function Content({ className, style, ...rest }: ComponentProps<typeof PopoverPrimitive.Content>) {
  const container = usePortalContainer();
  return (
    <PopoverPrimitive.Portal container={container}>
      <PopoverPrimitive.Content
        className={clsx(
          "z-dropdown rounded-lg border border-primaryBorder bg-primary shadow-popup outline-none",
          "data-[state=open]:animate-fadeIn data-[state=closed]:animate-fadeOut",
          className,
        )}
        // A modal dialog's lock turns pointer events off for the page; a popover above it must still take them.
        style={{ pointerEvents: "auto", ...style }}
        {...rest}
      />
    </PopoverPrimitive.Portal>
  );
}

function Arrow({ className, ...rest }: ComponentProps<typeof PopoverPrimitive.Arrow>) {
  return <PopoverPrimitive.Arrow className={clsx("fill-white", className)} {...rest} />;
}

export const Popover = Object.assign(PopoverPrimitive.Root, {
  Trigger,
  Content,
  Close: PopoverPrimitive.Close,
  Arrow,
  Anchor: PopoverPrimitive.Anchor,
});
