import { dispatchToast, type DialogContextValue, type DialogParams, type ToastParams } from "./dialog-context";

let current: DialogContextValue | null = null;

/** The mounted provider registers its service so code outside components can reach it. */
export function registerDialogService(service: DialogContextValue | null): void {
  current = service;
}

/** Opens the one global dialog; does nothing before the provider is mounted. */
export function openDialog(params: DialogParams): void {
  current?.openDialog(params);
}

/** Raises a toast; same as dispatchToast outside the component tree. */
export function showToast(params: ToastParams): void {
  if (current) current.showToast(params);
  else dispatchToast(params);
}
