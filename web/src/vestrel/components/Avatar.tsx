import type { ComponentProps } from "react";
import { Avatar as AvatarPrimitive } from "radix-ui";
import { clsx } from "clsx";

export type AvatarVariant = "primary" | "secondary" | "default";
export type AvatarSize = "3xsmall" | "2xsmall" | "xsmall" | "small" | "medium" | "large" | "xlarge";

export interface AvatarProps extends ComponentProps<typeof AvatarPrimitive.Root> {
  variant?: AvatarVariant;
  size?: AvatarSize;
}

const variants: Record<AvatarVariant, string> = {
  primary: "border-0",
  secondary: "border-2 border-primary",
  default: "border border-[#d1d5db]",
};

const sizes: Record<AvatarSize, string> = {
  "3xsmall": "w-4 h-4 min-w-4 rounded-[4px]",
  "2xsmall": "w-5 h-5 min-w-5 rounded-[4px]",
  xsmall: "w-6 h-6 min-w-6 rounded-[5px]",
  small: "w-8 h-8 min-w-8 rounded-[5px]",
  medium: "w-10 h-10 min-w-10 rounded-[6px]",
  large: "w-12 h-12 min-w-12 rounded-[10px]",
  xlarge: "w-20 h-20 min-w-20 rounded-[10px]",
};

function AvatarRoot({ variant = "default", size = "medium", className, ...rest }: AvatarProps) {
  return (
    <AvatarPrimitive.Root
      className={clsx("relative inline-flex items-center justify-center overflow-hidden", variants[variant], sizes[size], className)}
      {...rest}
    />
  );
}

function AvatarImage({ className, ...rest }: ComponentProps<typeof AvatarPrimitive.Image>) {
  return <AvatarPrimitive.Image className={clsx("h-full w-full object-cover", className)} {...rest} />;
}

function AvatarFallback({ className, ...rest }: ComponentProps<typeof AvatarPrimitive.Fallback>) {
  return (
    <AvatarPrimitive.Fallback
      className={clsx(
        "flex h-full w-full items-center justify-center bg-transparent font-extrabold text-primaryText",
        className,
      )}
      {...rest}
    />
  );
}

/** Picture or initials in a square box. */
export const Avatar = Object.assign(AvatarRoot, { Image: AvatarImage, Fallback: AvatarFallback });
