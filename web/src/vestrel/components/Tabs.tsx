import type { ComponentProps } from "react";
import { Tabs as TabsPrimitive } from "radix-ui";
import { clsx } from "clsx";

function Root({ className, ...rest }: ComponentProps<typeof TabsPrimitive.Root>) {
  return <TabsPrimitive.Root className={clsx("flex w-full flex-col", className)} {...rest} />;
}
function List({ className, ...rest }: ComponentProps<typeof TabsPrimitive.List>) {
  return <TabsPrimitive.List className={clsx("flex justify-center border-b border-primaryBorder", className)} {...rest} />;
}
function Trigger({ className, ...rest }: ComponentProps<typeof TabsPrimitive.Trigger>) {
  return (
    <TabsPrimitive.Trigger
      className={clsx(
        "border-b-2 border-transparent px-4 py-2 text-secondaryText outline-none data-[state=active]:border-blue data-[state=active]:text-blue",
        className,
      )}
      {...rest}
    />
  );
}
function Content({ className, ...rest }: ComponentProps<typeof TabsPrimitive.Content>) {
  return <TabsPrimitive.Content className={clsx("py-4", className)} {...rest} />;
}

export const Tabs = Object.assign(Root, { List, Trigger, Content });
