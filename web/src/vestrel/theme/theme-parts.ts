import { lazyPart } from "./lazy-part";

// The global dialog and the toast list pull Radix dialog and toast code that
// the first screen does not need; they load on first use or when the page is idle.
export const dialogPart = lazyPart(() => import("../service/GlobalDialog"));
export const toastPart = lazyPart(() => import("../service/Toasts"));
