import { createContext, useContext, type ReactNode } from "react";
import type { ButtonVariant } from "../components/Button";

export interface DialogParams {
  variant?: "creation" | "basic" | (string & {});
  title?: ReactNode;
  body?: ReactNode;
  image?: ReactNode;
  imageHeader?: ReactNode;
  theme?: "light" | "dark" | "none";
  description?: string;
  initialValue?: string;
  secondaryInput?: string;
  primaryButton: {
    text: ReactNode;
    variant?: ButtonVariant;
    onClick?: (values: { primaryValue: string; secondaryValue: string }) => void;
  };
  secondaryButton?: {
    text: ReactNode;
    variant?: ButtonVariant;
    onClick?: () => void;
  };
}

export type ToastVariant = "info" | "success" | "error" | "warning";

export interface ToastParams {
  variant?: ToastVariant;
  title: ReactNode;
  description?: ReactNode;
  action?: { text: ReactNode; onClick: () => void };
  duration?: number;
  onClose?: () => void;
  /** Carried with the toast; the variant's dot is drawn instead. */
  icon?: ReactNode;
}

export interface DialogContextValue {
  openDialog: (params: DialogParams) => void;
  showToast: (params: ToastParams) => void;
}

export const DialogContext = createContext<DialogContextValue | null>(null);

export function useDialog(): DialogContextValue {
  const ctx = useContext(DialogContext);
  if (!ctx) throw new Error("useDialog must be used within a ThemeProvider");
  return ctx;
}

export const SHOW_TOAST_EVENT = "showToast";

/** Raises a toast from outside the component tree; dropped while no provider listens. */
export function dispatchToast(params: ToastParams): void {
  window.dispatchEvent(new CustomEvent<ToastParams>(SHOW_TOAST_EVENT, { detail: params }));
}

export const DEFAULT_TOAST_DURATION = 5000;

/** Missing or 0 means the default; Infinity stays until closed. */
export function toastDuration(duration: number | undefined): number {
  return duration === undefined || duration === 0 || Number.isNaN(duration) ? DEFAULT_TOAST_DURATION : duration;
}
