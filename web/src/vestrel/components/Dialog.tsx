import { useEffect, useRef, type ComponentProps } from "react";
import { Dialog as DialogPrimitive } from "radix-ui";
import { clsx } from "clsx";
import { useTranslation } from "react-i18next";
import { usePortalContainer } from "../theme/portal";
import { ButtonIcon } from "./ButtonIcon";
import { Icon } from "./Icons/Icon";
import { qvClose } from "./Icons/custom/close";

function DialogRoot({ modal = true, ...rest }: ComponentProps<typeof DialogPrimitive.Root>) {
  return <DialogPrimitive.Root modal={modal} {...rest} />;
}

function DialogTrigger(props: ComponentProps<typeof DialogPrimitive.Trigger>) {
  return <DialogPrimitive.Trigger asChild {...props} />;
}

function DialogClose(props: ComponentProps<typeof DialogPrimitive.Close>) {
  return <DialogPrimitive.Close asChild {...props} />;
}

export interface DialogContentProps extends ComponentProps<typeof DialogPrimitive.Content> {
  variant?: "light" | "dark" | "none";
  enableClose?: boolean;
  onOpen?: () => void;
}

/** The content mounts as the opening animation starts (also when motion is reduced and none runs). */
function OnOpen({ onOpen }: { onOpen?: () => void }) {
  const ref = useRef(onOpen);
  ref.current = onOpen;
  useEffect(() => {
    ref.current?.();
  }, []);
  return null;
}

function DialogContent({
  variant = "light",
  enableClose = true,
  onOpen,
  id,
  className,
  children,
  ...rest
}: DialogContentProps) {
  const container = usePortalContainer();
  const { t } = useTranslation();
  return (
    <DialogPrimitive.Portal container={container}>
      {variant !== "none" && (
        <DialogPrimitive.Overlay
          data-testid="dialog-overlay"
          data-dialog-overlay=""
          className={clsx(
            "fixed inset-0 z-40 motion-safe:animate-[fadeIn_150ms_ease-out]",
            variant === "dark" ? "bg-overlay-dark" : "bg-overlay-light",
          )}
        />
      )}
      <DialogPrimitive.Content
        // A new id is a new dialog: re-create rather than reuse its state.
        key={id}
        id={id}
        className={clsx(
          "fixed left-1/2 top-1/2 z-50 flex max-h-[90vh] -translate-x-1/2 -translate-y-1/2 flex-col items-start",
          "rounded-xl bg-primary px-6 py-5 shadow-lg outline-none focus:outline-none",
          "animate-[vestrel-dialog-in_150ms_ease-out]",
          variant === "light" && "border border-primaryBorder",
          className,
        )}
        {...rest}
      >
        <OnOpen onOpen={onOpen} />
        {children}
        {enableClose && (
          <DialogPrimitive.Close asChild>
            <ButtonIcon
              variant="ghost"
              size="xsmall"
              shadow={false}
              aria-label={t("vestrel.close", "Close")}
              className="absolute right-3 top-3 rounded-small hover:bg-secondary-hover"
              icon={<Icon icon={qvClose} size="xsmall" color="primaryText" />}
            />
          </DialogPrimitive.Close>
        )}
      </DialogPrimitive.Content>
    </DialogPrimitive.Portal>
  );
}

function DialogTitle({ className, ...rest }: ComponentProps<typeof DialogPrimitive.Title>) {
  return (
    <DialogPrimitive.Title
      className={clsx(
        "m-0 w-full text-left text-[15px] font-semibold text-primaryText line-clamp-2 break-words",
        className,
      )}
      {...rest}
    />
  );
}

function DialogDescription({ className, ...rest }: ComponentProps<typeof DialogPrimitive.Description>) {
  return (
    <DialogPrimitive.Description
      className={clsx("w-full text-left text-[13px] leading-relaxed text-secondaryText", className)}
      {...rest}
    />
  );
}

/** Modal dialog rendered into the kit's portal container. */
export const Dialog = Object.assign(DialogRoot, {
  Trigger: DialogTrigger,
  Content: DialogContent,
  Title: DialogTitle,
  Description: DialogDescription,
  Close: DialogClose,
});
