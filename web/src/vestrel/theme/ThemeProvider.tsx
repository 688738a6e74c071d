import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { Toast as ToastPrimitive, Tooltip as TooltipPrimitive } from "radix-ui";
import {
  DialogContext,
  SHOW_TOAST_EVENT,
  toastDuration,
  type DialogContextValue,
  type DialogParams,
  type ToastParams,
} from "../service/dialog-context";
import { GlobalDialog } from "../service/GlobalDialog";
import { registerDialogService } from "../service/global-service";
import { ToastView, type ToastItem } from "../service/Toasts";
import { TOOLTIP_DELAY_MS } from "../components/Tooltip";
import { defaultTheme, type VestrelTheme } from "./tokens";

export const ThemeContext = createContext<VestrelTheme>(defaultTheme);
export const useTheme = () => useContext(ThemeContext);

export interface ThemeProviderProps {
  children?: ReactNode;
  externalTheme?: Partial<VestrelTheme>;
}

interface DialogState {
  params: DialogParams | null;
  open: boolean;
  primaryValue: string;
  secondaryValue: string;
}

/** The kit's root: tokens, tooltip timing, the one global dialog and the toast list. */
export function ThemeProvider({ children, externalTheme }: ThemeProviderProps) {
  const theme = useMemo(() => ({ ...defaultTheme, ...externalTheme }) as VestrelTheme, [externalTheme]);

  const [dialog, setDialog] = useState<DialogState>({ params: null, open: false, primaryValue: "", secondaryValue: "" });
  const openDialog = useCallback((params: DialogParams) => {
    setDialog({ params, open: true, primaryValue: params.initialValue ?? "", secondaryValue: "" });
  }, []);
  // Closing clears both fields; the params stay until the next openDialog.
  const closeDialog = useCallback(() => {
    setDialog((d) => ({ ...d, open: false, primaryValue: "", secondaryValue: "" }));
  }, []);

  const [toasts, setToasts] = useState<ToastItem[]>([]);
  const toastsRef = useRef<ToastItem[]>([]);
  toastsRef.current = toasts;
  const nextId = useRef(0);
  const closed = useRef(new Set<string>());

  const showToast = useCallback((params: ToastParams) => {
    nextId.current += 1;
    const item: ToastItem = { ...params, id: String(nextId.current), duration: toastDuration(params.duration) };
    setToasts((list) => [...list, item]);
  }, []);

  const closeToast = useCallback((id: string) => {
    // Timer, close button, swipe and action may race; onClose runs once.
    if (closed.current.has(id)) return;
    closed.current.add(id);
    const item = toastsRef.current.find((x) => x.id === id);
    setToasts((list) => list.filter((x) => x.id !== id));
    item?.onClose?.();
  }, []);

  useEffect(() => {
    const onEvent = (e: Event) => {
      const detail = (e as CustomEvent<ToastParams>).detail;
      if (detail) showToast(detail);
    };
    window.addEventListener(SHOW_TOAST_EVENT, onEvent);
    return () => window.removeEventListener(SHOW_TOAST_EVENT, onEvent);
  }, [showToast]);

  const api = useMemo<DialogContextValue>(() => ({ openDialog, showToast }), [openDialog, showToast]);
  useEffect(() => {
    registerDialogService(api);
    return () => registerDialogService(null);
  }, [api]);

  return (
    <ThemeContext.Provider value={theme}>
      <DialogContext.Provider value={api}>
        <TooltipPrimitive.Provider delayDuration={TOOLTIP_DELAY_MS} skipDelayDuration={TOOLTIP_DELAY_MS}>
          <ToastPrimitive.Provider swipeDirection="left" swipeThreshold={50}>
            {children}
            {dialog.params && (
              <GlobalDialog
                params={dialog.params}
                open={dialog.open}
                primaryValue={dialog.primaryValue}
                secondaryValue={dialog.secondaryValue}
                setPrimaryValue={(v) => setDialog((d) => ({ ...d, primaryValue: v }))}
                setSecondaryValue={(v) => setDialog((d) => ({ ...d, secondaryValue: v }))}
                close={closeDialog}
              />
            )}
            {toasts.map((toast) => (
              <ToastView key={toast.id} toast={toast} onClose={closeToast} />
            ))}
            <ToastPrimitive.Viewport className="fixed bottom-4 left-4 z-[100] m-0 flex w-[380px] max-w-[100vw] list-none flex-col-reverse gap-2 p-0 outline-none" />
          </ToastPrimitive.Provider>
        </TooltipPrimitive.Provider>
      </DialogContext.Provider>
    </ThemeContext.Provider>
  );
}
