import type { ButtonHTMLAttributes, ReactNode, Ref } from "react";
import { cn } from "../utils/cn";
import { buttonSizes, secondaryButton } from "./Button";
import { Icon } from "./Icons/Icon";
import { qvSpinner } from "./Icons/custom/spinner";

export type ButtonIconVariant = "primary" | "secondary" | "ghost" | "dark" | "hover";
export type ButtonIconSize = "2xsmall" | "xsmall" | "small" | "medium" | "large";

export interface ButtonIconProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  ref?: Ref<HTMLButtonElement>;
  icon: ReactNode;
  variant?: ButtonIconVariant;
  size?: ButtonIconSize;
  isActive?: boolean;
  isLoading?: boolean;
  shadow?: boolean;
  badge?: number;
  classNameSpan?: string;
}

const sizes: Record<ButtonIconSize, string> = {
  "2xsmall": "min-w-4 min-h-4 text-sm",
  ...buttonSizes,
};

const variants: Record<ButtonIconVariant, { rest: string; active: string }> = {
  primary: { rest: "bg-blue text-white hover:bg-blue-hover", active: "bg-blue-hover" },
  secondary: secondaryButton,
  ghost: { rest: "bg-transparent text-primaryText hover:bg-primary-hover", active: "bg-primary-hover" },
  dark: { rest: "bg-dark-hover text-white hover:bg-dark-2", active: "bg-dark-2" },
  hover: {
    rest: "bg-black/50 backdrop-blur-[12px] text-white duration-150 hover:bg-black",
    active: "bg-black scale-110",
  },
};

export function ButtonIcon({
  ref,
  icon,
  variant = "primary",
  size = "medium",
  isActive = false,
  isLoading = false,
  shadow = true,
  badge,
  classNameSpan,
  disabled,
  className,
  type = "button",
  ...rest
}: ButtonIconProps) {
  const isDisabled = Boolean(disabled) || isLoading;
  return (
    <button
      ref={ref}
      type={type}
      disabled={isDisabled}
      aria-busy={isLoading || undefined}
      className={cn(
        "relative inline-flex items-center justify-center font-bold rounded-xsmall transition-all duration-300 outline-none focus:outline-none",
        sizes[size],
        variants[variant].rest,
        isActive && variants[variant].active,
        shadow ? "shadow-[0_1px_3px_0_rgb(0_0_0/0.1),0_1px_2px_-1px_rgb(0_0_0/0.1)]" : "shadow-none",
        isDisabled && "opacity-60 cursor-not-allowed",
        rest.hidden && "hidden",
        className,
      )}
      {...rest}
    >
      <span className={cn("flex items-center justify-center", classNameSpan)}>
        {isLoading ? (
          <Icon
            icon={qvSpinner}
            animate="spin"
            data-testid="button-icon-spinner"
            className="w-5 h-5 min-w-5 min-h-5 text-current"
          />
        ) : (
          icon
        )}
      </span>
      {typeof badge === "number" && badge !== 0 && !Number.isNaN(badge) && (
        <span className="absolute -top-[7px] -right-[7px] flex h-[18px] w-[18px] items-center justify-center rounded-full bg-red text-xs font-bold text-white">
          {badge}
        </span>
      )}
    </button>
  );
}
