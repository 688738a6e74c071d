import type { ComponentProps } from "react";
import { Checkbox as CheckboxPrimitive } from "radix-ui";
import { cn } from "../utils/cn";
import { Icon } from "./Icons/Icon";
import { qvCheck } from "./Icons/custom/check";

export interface CheckboxProps extends Omit<ComponentProps<typeof CheckboxPrimitive.Root>, "checked" | "defaultChecked" | "onCheckedChange"> {
  checked?: boolean;
  defaultChecked?: boolean;
  onCheckedChange?: (checked: boolean) => void;
  size?: "small" | "medium" | "large";
  indeterminate?: boolean;
}

const boxSizes = { small: "w-[14px] h-[14px]", medium: "w-4 h-4", large: "w-5 h-5" };
const markSizes = { small: "2xsmall", medium: "xsmall", large: "small" } as const;

export function Checkbox({
  size = "medium",
  indeterminate = false,
  checked,
  defaultChecked = false,
  onCheckedChange,
  disabled = false,
  className,
  ...rest
}: CheckboxProps) {
  return (
    <CheckboxPrimitive.Root
      {...rest}
      disabled={disabled}
      // Indeterminate is shown whatever the checked value; pressing it then means "check".
      checked={indeterminate ? "indeterminate" : checked}
      defaultChecked={defaultChecked}
      onCheckedChange={(v) => onCheckedChange?.(v === true)}
      className={cn(
        "peer relative inline-flex shrink-0 items-center justify-center rounded-[4px] border border-[#e5e7eb] bg-primary",
        "transition-[color,background-color,border-color,transform,opacity] duration-150",
        "before:absolute before:-inset-2 before:content-['']",
        "focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-blue/30 focus-visible:ring-offset-1 focus-visible:ring-offset-primary",
        "data-[state=checked]:bg-blue data-[state=checked]:border-blue data-[state=indeterminate]:bg-blue data-[state=indeterminate]:border-blue",
        disabled ? "opacity-60 cursor-not-allowed" : "cursor-pointer hover:border-tertiaryText active:scale-90",
        boxSizes[size],
        className,
      )}
    >
      <CheckboxPrimitive.Indicator className="flex items-center justify-center text-white">
        {indeterminate ? (
          <span data-testid="checkbox-bar" className="block h-[1.5px] w-1/2 min-w-[50%] rounded-full bg-white" />
        ) : (
          <Icon icon={qvCheck} size={markSizes[size]} color="white" />
        )}
      </CheckboxPrimitive.Indicator>
    </CheckboxPrimitive.Root>
  );
}
