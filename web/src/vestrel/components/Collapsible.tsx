import { type ComponentProps, type CSSProperties, type ReactNode } from "react";
import { Collapsible as CollapsiblePrimitive } from "radix-ui";
import { cn } from "../utils/cn";
import { Icon } from "./Icons/Icon";
import { qvChrevronRight } from "./Icons/custom/chevron-right";

export interface CollapsibleProps {
  open?: boolean;
  defaultOpen?: boolean;
  onOpenChange?: (open: boolean) => void;
  className?: string;
  children?: ReactNode;
}

function Root({ open, defaultOpen, onOpenChange, className, children }: CollapsibleProps) {
  return (
    <CollapsiblePrimitive.Root open={open} defaultOpen={defaultOpen} onOpenChange={onOpenChange} className={cn(className)}>
      {children}
    </CollapsiblePrimitive.Root>
  );
}

export interface CollapsibleTriggerProps extends ComponentProps<typeof CollapsiblePrimitive.Trigger> {
  replace?: boolean;
  expandable?: boolean;
}

function Trigger({ replace = false, expandable = true, asChild, className, children, ...rest }: CollapsibleTriggerProps) {
  if (replace && expandable) {
    return (
      <CollapsiblePrimitive.Trigger
        className={cn("group/trigger flex items-center justify-between outline-none hover:bg-secondary-hover", className)}
        {...rest}
      >
        <span className="relative inline-flex">
          {children}
          <span className="absolute inset-0 flex items-center justify-center rounded-xsmall bg-black/15 text-white opacity-0 backdrop-blur-[2px] transition-opacity duration-150 group-hover/trigger:opacity-100">
            <Icon
              icon={qvChrevronRight}
              size="small"
              className="drop-shadow transition-transform duration-200 group-data-[state=open]/trigger:rotate-90"
            />
          </span>
        </span>
      </CollapsiblePrimitive.Trigger>
    );
  }
  return (
    <CollapsiblePrimitive.Trigger
      asChild={asChild}
      className={cn("flex items-center justify-between outline-none", replace && "hover:bg-secondary-hover", className)}
      {...rest}
    >
      {children}
    </CollapsiblePrimitive.Trigger>
  );
}

export interface CollapsibleContentProps {
  className?: string;
  classNameChildren?: string;
  style?: CSSProperties;
  children?: ReactNode;
}

function Content({ className, classNameChildren, style, children }: CollapsibleContentProps) {
  return (
    <CollapsiblePrimitive.Content
      className={cn(
        "overflow-hidden text-sm data-[state=open]:animate-collapseDown data-[state=closed]:animate-collapseUp",
        className,
      )}
      style={style}
    >
      <div className={cn("py-1", classNameChildren)}>{children}</div>
    </CollapsiblePrimitive.Content>
  );
}

export const Collapsible = Object.assign(Root, { Trigger, Content });
