import type { InputHTMLAttributes, Ref } from "react";
import { useTranslation } from "react-i18next";
import { cn } from "../utils/cn";
import { ButtonIcon } from "./ButtonIcon";
import { Icon } from "./Icons/Icon";
import { qvClose } from "./Icons/custom/close";

export interface InputProps extends InputHTMLAttributes<HTMLInputElement> {
  ref?: Ref<HTMLInputElement>;
  fontSize?: "small" | "medium" | "large";
  variant?: "default";
  classNameContainer?: string;
  isLoading?: boolean;
  clear?: (() => void) | null;
  /** Draws the error border (used by FullInput). */
  invalid?: boolean;
}

const fontSizes = {
  small: "h-8 text-xs",
  medium: "h-11 text-sm",
  large: "h-14 text-base",
};

export function Input({
  ref,
  fontSize = "medium",
  variant: _variant = "default",
  classNameContainer,
  isLoading = false,
  clear,
  invalid = false,
  className,
  disabled,
  type = "text",
  autoFocus = false,
  ...rest
}: InputProps) {
  const { t } = useTranslation();
  const showClear = Boolean(clear) && rest.value !== undefined && rest.value !== "";
  return (
    <div className={cn("relative flex w-full items-center", classNameContainer)}>
      <input
        ref={ref}
        type={type}
        autoComplete="off"
        autoFocus={autoFocus}
        // Loading disables the field unless the caller decides.
        disabled={disabled ?? isLoading}
        aria-invalid={invalid || undefined}
        className={cn(
          "w-full rounded-xsmall border border-primaryBorder bg-primary pl-6 pr-2 text-sm font-medium text-primaryText outline-none transition-all duration-300",
          "hover:bg-primary-hover focus:border-blue focus:bg-primary focus:ring-1 focus:ring-blue active:border-blue active:ring-1 active:ring-blue",
          fontSizes[fontSize],
          invalid && "border-red focus:border-red focus:ring-red active:border-red active:ring-red",
          showClear && "pr-10",
          className,
        )}
        {...rest}
      />
      {showClear && (
        <ButtonIcon
          variant="ghost"
          size="xsmall"
          shadow={false}
          aria-label={t("vestrel.clear", "Clear")}
          className="absolute right-[15px]"
          onClick={() => clear?.()}
          icon={<Icon icon={qvClose} size="2xsmall" />}
        />
      )}
    </div>
  );
}

export interface FullInputProps extends InputProps {
  error?: string | boolean;
  errorClassName?: string;
}

/** An input with an error line that always keeps its height, so forms do not jump. */
export function FullInput({ error, errorClassName, ...rest }: FullInputProps) {
  const { t } = useTranslation();
  const message = typeof error === "string" ? error : error === true ? t("vestrel.invalid_input", "Invalid input") : "";
  return (
    <div className="flex w-full flex-col">
      <Input invalid={Boolean(error)} {...rest} />
      <span role={message ? "alert" : undefined} className={cn("mt-1 h-4 text-xs text-red", errorClassName)}>
        {message}
      </span>
    </div>
  );
}
