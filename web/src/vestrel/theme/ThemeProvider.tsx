import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import {
  DialogContext,
  hostToasts,
  toastDuration,
  type DialogContextValue,
  type DialogParams,
  type ToastParams,
} from "../service/dialog-context";
import { registerDialogService } from "../service/global-service";
import type { ToastItem } from "../service/Toasts";
import { useLazyPart } from "./lazy-part";
import { dialogPart, toastPart } from "./theme-parts";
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
  /** Counts openDialog calls, so each one asks for the dialog's code again if it failed to arrive. */
  opened: number;
}

/** The kit's root: tokens, the one global dialog and the toast list. */
export function ThemeProvider({ children, externalTheme }: ThemeProviderProps) {
  const theme = useMemo(() => ({ ...defaultTheme, ...externalTheme }) as VestrelTheme, [externalTheme]);

  const [dialog, setDialog] = useState<DialogState>({ params: null, open: false, primaryValue: "", secondaryValue: "", opened: 0 });
  const openDialog = useCallback((params: DialogParams) => {
    setDialog((d) => ({ params, open: true, primaryValue: params.initialValue ?? "", secondaryValue: "", opened: d.opened + 1 }));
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

  useEffect(() => hostToasts(showToast), [showToast]);

  // The dialog's and the toasts' code is fetched when the page is first idle,
  // or at once when one is raised; until it arrives they wait in state.
  useEffect(() => {
    const preload = () => {
      dialogPart.load().catch(() => undefined);
      toastPart.load().catch(() => undefined);
    };
    const win = window as Window & { requestIdleCallback?: (cb: () => void) => number; cancelIdleCallback?: (id: number) => void };
    if (win.requestIdleCallback) {
      const id = win.requestIdleCallback(preload);
      return () => win.cancelIdleCallback?.(id);
    }
    const id = window.setTimeout(preload, 1);
    return () => window.clearTimeout(id);
  }, []);
  const lastToast = toasts.length > 0 ? Number(toasts[toasts.length - 1].id) : 0;
  const dialogModule = useLazyPart(dialogPart, dialog.opened);
  const toastModule = useLazyPart(toastPart, lastToast);

  const api = useMemo<DialogContextValue>(() => ({ openDialog, showToast }), [openDialog, showToast]);
  useEffect(() => {
    registerDialogService(api);
    return () => registerDialogService(null);
  }, [api]);

  return (
    <ThemeContext.Provider value={theme}>
      <DialogContext.Provider value={api}>
        {children}
        {dialog.params && dialogModule && (
          <dialogModule.GlobalDialog
            params={dialog.params}
            open={dialog.open}
            primaryValue={dialog.primaryValue}
            secondaryValue={dialog.secondaryValue}
            setPrimaryValue={(v) => setDialog((d) => ({ ...d, primaryValue: v }))}
            setSecondaryValue={(v) => setDialog((d) => ({ ...d, secondaryValue: v }))}
            close={closeDialog}
          />
        )}
        {toastModule && <toastModule.ToastLayer toasts={toasts} onClose={closeToast} />}
      </DialogContext.Provider>
    </ThemeContext.Provider>
  );
}
