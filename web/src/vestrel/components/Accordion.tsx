import type { ComponentProps, ReactNode } from "react";
import { Accordion as AccordionPrimitive } from "radix-ui";
import { cn } from "../utils/cn";
import { Icon } from "./Icons/Icon";
import { qvChrevronRight } from "./Icons/custom/chevron-right";

function Root({ className, children, ...rest }: Omit<ComponentProps<typeof AccordionPrimitive.Root>, "type" | "collapsible"> & { className?: string; children?: ReactNode }) {
  // One item open at a time, and the open one can be closed.
  return (
    <AccordionPrimitive.Root type="single" collapsible className={cn(className)} {...(rest as object)}>
      {children}
    </AccordionPrimitive.Root>
  );
}
function Item({ className, ...rest }: ComponentProps<typeof AccordionPrimitive.Item>) {
  return <AccordionPrimitive.Item className={cn("border-b border-primaryBorder", className)} {...rest} />;
}
function Trigger({ className, children, ...rest }: ComponentProps<typeof AccordionPrimitive.Trigger>) {
  return (
    <AccordionPrimitive.Header className="flex">
      <AccordionPrimitive.Trigger
        className={cn("group flex w-full items-center px-3 py-4 outline-none", className)}
        {...rest}
      >
        {children}
        {/* Looks like a small ghost icon button; a real button cannot sit inside the trigger button. */}
        <span className="ml-2 inline-flex min-h-8 min-w-8 items-center justify-center rounded-xsmall text-primaryText hover:bg-primary-hover">
          <Icon icon={qvChrevronRight} size="small" className="transition-transform group-data-[state=open]:rotate-90" />
        </span>
      </AccordionPrimitive.Trigger>
    </AccordionPrimitive.Header>
  );
}
function Content({ className, children, ...rest }: ComponentProps<typeof AccordionPrimitive.Content>) {
  return (
    <AccordionPrimitive.Content
      className={cn("overflow-hidden data-[state=open]:animate-collapseDown data-[state=closed]:animate-collapseUp", className)}
      {...rest}
    >
      <div className="py-2">{children}</div>
    </AccordionPrimitive.Content>
  );
}

export const Accordion = Object.assign(Root, { Item, Trigger, Content });
