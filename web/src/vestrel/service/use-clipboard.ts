import { useCallback } from "react";
import { useTranslation } from "react-i18next";
import { useDialog } from "./dialog-context";

export function useClipboard() {
  const { showToast } = useDialog();
  const { t } = useTranslation();

  const copyToClipboard = useCallback(
    /** `title` replaces the success toast's "{object} copied". */
    async (text: string, object: string = t("vestrel.clipboard.link", "Link"), title?: string) => {
      const clipboard = typeof navigator !== "undefined" ? navigator.clipboard : undefined;
      if (!clipboard?.writeText) {
        showToast({
          variant: "error",
          title: t("vestrel.clipboard.unavailable_title", "Clipboard Error"),
          description: t(
            "vestrel.clipboard.unavailable_description",
            "Cannot access clipboard features in this browser or context.",
          ),
        });
        return;
      }
      try {
        await clipboard.writeText(text);
        showToast({
          variant: "success",
          title: title ?? t("vestrel.clipboard.copied_title", "{{object}} copied", { object }),
          description: t("vestrel.clipboard.copied_description", "Successfully copied to clipboard"),
        });
      } catch {
        showToast({
          variant: "error",
          title: t("vestrel.clipboard.failed_title", "Error copying {{object}}", { object }),
          description: t(
            "vestrel.clipboard.failed_description",
            "Could not copy to clipboard. Please try again or copy manually.",
          ),
        });
      }
    },
    [showToast, t],
  );

  return { copyToClipboard };
}
