import { Toast as ToastPrimitive } from "radix-ui";
import { clsx } from "clsx";
import { useTranslation } from "react-i18next";
import { Button } from "../components/Button";
import { ButtonIcon } from "../components/ButtonIcon";
import { Icon } from "../components/Icons/Icon";
import { qvClose } from "../components/Icons/custom/close";
import type { ToastParams, ToastVariant } from "./dialog-context";

export interface ToastItem extends ToastParams {
  id: string;
  duration: number;
}

const dots: Record<ToastVariant, string> = {
  info: "bg-blue",
  success: "bg-green",
  error: "bg-red",
  warning: "bg-yellow",
};

/** The toast list and its viewport; loaded on the side, so it owns the Radix toast provider. */
export function ToastLayer({ toasts, onClose }: { toasts: ToastItem[]; onClose: (id: string) => void }) {
  return (
    <ToastPrimitive.Provider swipeDirection="left" swipeThreshold={50}>
      {toasts.map((toast) => (
        <ToastView key={toast.id} toast={toast} onClose={onClose} />
      ))}
      <ToastPrimitive.Viewport className="fixed bottom-4 left-4 z-[100] m-0 flex w-[380px] max-w-[100vw] list-none flex-col-reverse gap-2 p-0 outline-none" />
    </ToastPrimitive.Provider>
  );
}

// Timers past this overflow to "now" in browsers; such a toast only closes by hand.
const MAX_TIMER_MS = 2_147_483_647;

export function ToastView({ toast, onClose }: { toast: ToastItem; onClose: (id: string) => void }) {
  const { t } = useTranslation();
  const duration = toast.duration > MAX_TIMER_MS ? Infinity : toast.duration;
  return (
    <ToastPrimitive.Root
      defaultOpen
      duration={duration}
      data-testid="toast"
      data-variant={toast.variant ?? "info"}
      onOpenChange={(open) => {
        if (!open) onClose(toast.id);
      }}
      className={clsx(
        "relative flex w-full items-start gap-3 rounded-lg border border-primaryBorder bg-primary p-3 shadow-lg",
        "data-[swipe=move]:translate-x-[var(--radix-toast-swipe-move-x)] data-[swipe=cancel]:translate-x-0 data-[swipe=cancel]:transition-transform",
        "data-[state=open]:animate-fadeIn",
      )}
    >
      <span className={clsx("mt-1.5 h-2 w-2 shrink-0 rounded-full", dots[toast.variant ?? "info"])} />
      <div className="flex min-w-0 flex-1 flex-col pr-7">
        <ToastPrimitive.Title className="text-sm font-medium text-primaryText">{toast.title}</ToastPrimitive.Title>
        {toast.description && (
          <ToastPrimitive.Description className="line-clamp-2 break-words text-xs text-secondaryText">
            {toast.description}
          </ToastPrimitive.Description>
        )}
      </div>
      {toast.action && (
        <ToastPrimitive.Action asChild altText={typeof toast.action.text === "string" ? toast.action.text : "action"}>
          <Button variant="ghost" size="small" className="mr-7 self-center" onClick={() => toast.action?.onClick()}>
            {toast.action.text}
          </Button>
        </ToastPrimitive.Action>
      )}
      <ToastPrimitive.Close asChild>
        <ButtonIcon
          variant="ghost"
          size="xsmall"
          shadow={false}
          aria-label={t("vestrel.close", "Close")}
          className="absolute right-2 top-2"
          icon={<Icon icon={qvClose} size="2xsmall" color="tertiaryText" />}
        />
      </ToastPrimitive.Close>
    </ToastPrimitive.Root>
  );
}
