import type { ComponentProps } from "react";
import { Switch as SwitchPrimitive } from "radix-ui";
import { cn } from "../utils/cn";

export interface SwitchProps extends ComponentProps<typeof SwitchPrimitive.Root> {
  size?: "small" | "medium" | "large";
  shadow?: boolean;
}

const tracks = { small: "w-7 h-4", medium: "w-9 h-5", large: "w-11 h-6" };
// The thumb sits 2 px in; "on" moves it by track - thumb - 4 px, to 2 px from the right.
const thumbs = {
  small: "w-3 h-3 data-[state=checked]:translate-x-[12px]",
  medium: "w-4 h-4 data-[state=checked]:translate-x-[16px]",
  large: "w-5 h-5 data-[state=checked]:translate-x-[20px]",
};

export function Switch({ size = "medium", shadow = true, disabled = false, defaultChecked = false, className, ...rest }: SwitchProps) {
  return (
    <SwitchPrimitive.Root
      disabled={disabled}
      defaultChecked={defaultChecked}
      className={cn(
        "relative inline-flex shrink-0 items-center rounded-full bg-secondary transition-colors duration-200 data-[state=checked]:bg-blue",
        shadow && "shadow-[0_1px_3px_0_rgb(0_0_0/0.1),0_1px_2px_-1px_rgb(0_0_0/0.1)]",
        disabled ? "opacity-60 cursor-not-allowed" : "cursor-pointer",
        tracks[size],
        className,
      )}
      {...rest}
    >
      <SwitchPrimitive.Thumb
        className={cn(
          "absolute left-0.5 top-0.5 block rounded-full bg-primary transition-transform duration-200 translate-x-0",
          thumbs[size],
        )}
      />
    </SwitchPrimitive.Root>
  );
}
