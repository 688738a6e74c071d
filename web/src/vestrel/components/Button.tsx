import type { ButtonHTMLAttributes, ReactNode, Ref } from "react";
import { cn } from "../utils/cn";
import { Icon } from "./Icons/Icon";
import { qvSpinner } from "./Icons/custom/spinner";

export type ButtonVariant = "primary" | "secondary" | "cancel" | "ghost" | "hover" | "link";
export type ButtonSize = "xsmall" | "small" | "medium" | "large";

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  ref?: Ref<HTMLButtonElement>;
  variant?: ButtonVariant;
  size?: ButtonSize;
  fit?: "tight" | "loose";
  version?: "squared" | "rounded";
  width?: "fit" | "full" | "auto";
  isActive?: boolean;
  isLoading?: boolean;
  startAdornment?: ReactNode;
  endAdornment?: ReactNode;
  display?: boolean;
}

/** The kit's button sizes, shared by the icon-only button. */
export const buttonSizes: Record<ButtonSize, string> = {
  xsmall: "min-w-6 min-h-6 text-sm",
  small: "min-w-8 min-h-8 text-sm",
  medium: "min-w-10 min-h-10 text-base",
  large: "min-w-12 min-h-12 text-lg",
};

/** The secondary look, the same on text and icon-only buttons. */
export const secondaryButton = {
  rest: "bg-primary text-primaryText border border-primaryBorder hover:bg-primary-hover",
  active: "bg-primary-hover",
};

const variants: Record<ButtonVariant, { rest: string; active: string }> = {
  primary: { rest: "bg-blue text-white hover:bg-blue-hover", active: "bg-blue hover:bg-blue-hover" },
  secondary: secondaryButton,
  cancel: { rest: "bg-red text-white hover:bg-red-hover", active: "bg-red-hover" },
  ghost: { rest: "bg-transparent text-primaryText font-medium hover:bg-primary-hover", active: "bg-primary-hover" },
  hover: {
    rest: "bg-transparent text-grey font-medium hover:text-primaryText hover:bg-primary-hover",
    active: "text-primaryText bg-primary-hover",
  },
  link: { rest: "bg-transparent text-blue", active: "text-blue hover:underline" },
};

export function Button({
  ref,
  variant = "primary",
  size = "medium",
  fit = "tight",
  version = "squared",
  width = "fit",
  isActive = false,
  isLoading = false,
  startAdornment,
  endAdornment,
  display = false,
  disabled,
  className,
  children,
  type = "button",
  ...rest
}: ButtonProps) {
  // A loading button is always disabled, whatever the caller says.
  const isDisabled = Boolean(disabled) || isLoading;
  return (
    <button
      ref={ref}
      type={type}
      disabled={isDisabled}
      aria-busy={isLoading || undefined}
      data-loading={isLoading || undefined}
      className={cn(
        "relative inline-flex items-center justify-center font-bold text-base transition-all duration-300 outline-none focus:outline-none overflow-hidden whitespace-nowrap",
        buttonSizes[size],
        fit === "tight" ? "py-1 px-2" : "py-2 px-6",
        variants[variant].rest,
        isActive && variants[variant].active,
        version === "rounded" ? "rounded-full" : "rounded-xsmall",
        width === "full" ? "w-full" : width === "fit" ? "w-fit" : "w-auto",
        isDisabled && "opacity-60 cursor-not-allowed",
        className,
      )}
      {...rest}
    >
      <span
        className={cn(
          "flex w-full items-center transition-opacity duration-200",
          display ? "flex-col justify-center" : "flex-row justify-center",
          isLoading ? "opacity-0" : "opacity-100",
        )}
      >
        {startAdornment && <span className={cn("flex items-center", !display && "mr-2")}>{startAdornment}</span>}
        {children}
        {endAdornment && <span className={cn("flex items-center", !display && "ml-auto pl-2")}>{endAdornment}</span>}
      </span>
      {isLoading && (
        <span data-testid="button-spinner" className="absolute inset-0 flex items-center justify-center bg-inherit">
          <Icon icon={qvSpinner} size="medium" animate="spin" />
        </span>
      )}
    </button>
  );
}
