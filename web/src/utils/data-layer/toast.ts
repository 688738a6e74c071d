import { createElement } from "react";
import { Icon, dispatchToast, qvMuLogo } from "../../vestrel";

// The error rules live outside the component tree, so they raise toasts through
// the toast service's page event; it is dropped while no provider is mounted.
export function showErrorToast(message: string): void {
  dispatchToast({
    variant: "info",
    icon: createElement(Icon, { icon: qvMuLogo, size: "small" }),
    title: "",
    description: message,
  });
}
