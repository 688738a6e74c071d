import { createElement } from "react";
import { Icon, dispatchToast, qvMuLogo } from "../../vestrel";

// Texts of the error toasts on screen (or waiting for the toast list to mount).
const onScreen = new Set<string>();

// The error rules live outside the component tree, so they raise toasts through the toast service's page event.
// The same text already on screen is not shown twice (two requests that fail together, as at start-up); once that
// toast has closed, the same error shows again.
export function showErrorToast(message: string): void {
  if (onScreen.has(message)) return;
  onScreen.add(message);
  dispatchToast({
    variant: "info",
    icon: createElement(Icon, { icon: qvMuLogo, size: "small" }),
    title: "",
    description: message,
    onClose: () => onScreen.delete(message),
  });
}
