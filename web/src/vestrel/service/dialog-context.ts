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

// Mounted toast hosts, and the toasts raised while there was none.
let hosts = 0;
let waiting: ToastParams[] = [];

/**
 * Raises a toast from outside the component tree. One raised while no provider
 * is mounted (during start-up, before the first paint) waits for the next one.
 */
export function dispatchToast(params: ToastParams): void {
  if (hosts === 0) waiting.push(params);
  window.dispatchEvent(new CustomEvent<ToastParams>(SHOW_TOAST_EVENT, { detail: params }));
}

/** A provider takes the page's toasts while mounted, first those that waited for it; returns its detach. */
export function hostToasts(show: (params: ToastParams) => void): () => void {
  hosts += 1;
  const onEvent = (e: Event) => {
    const detail = (e as CustomEvent<ToastParams>).detail;
    if (detail) show(detail);
  };
  window.addEventListener(SHOW_TOAST_EVENT, onEvent);
  const early = waiting;
  waiting = [];
  early.forEach(show);
  return () => {
    hosts -= 1;
    window.removeEventListener(SHOW_TOAST_EVENT, onEvent);
  };
}

export const DEFAULT_TOAST_DURATION = 5000;

/** Missing or 0 means the default; Infinity stays until closed. */
export function toastDuration(duration: number | undefined): number {
  return duration === undefined || duration === 0 || Number.isNaN(duration) ? DEFAULT_TOAST_DURATION : duration;
}
