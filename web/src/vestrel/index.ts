// The UI kit's public surface.
export { cn } from "./utils/cn";
export { defaultTheme, THEME_TOKENS, type VestrelTheme } from "./theme/tokens";
export {
  SIDEBAR_THEMES,
  getSidebarThemeColors,
  type SidebarThemeId,
  type SidebarTheme,
  type SidebarThemeColors,
} from "./theme/sidebar-themes";
export { PortalContainerContext, usePortalContainer } from "./theme/portal";
export { ThemeProvider, ThemeContext, useTheme, type ThemeProviderProps } from "./theme/ThemeProvider";

export {
  useDialog,
  dispatchToast,
  type DialogParams,
  type ToastParams,
  type ToastVariant,
  type DialogContextValue,
} from "./service/dialog-context";
export { openDialog, showToast } from "./service/global-service";
export { useClipboard } from "./service/use-clipboard";

export * from "./components/Icons";
export { Button, type ButtonProps, type ButtonVariant, type ButtonSize } from "./components/Button";
export { ButtonIcon, type ButtonIconProps } from "./components/ButtonIcon";
export { Badge, type BadgeProps } from "./components/Badge";
export { Avatar, type AvatarProps } from "./components/Avatar";
export { Input, FullInput, type InputProps, type FullInputProps } from "./components/Input";
export { Checkbox, type CheckboxProps } from "./components/Checkbox";
export { Switch, type SwitchProps } from "./components/Switch";
export { SelectLanguage, LANGUAGE_OPTIONS, type LanguageCode } from "./components/SelectLanguage";
export { ImageUpdate, type ImageUpdateProps } from "./components/ImageUpdate";
export { Dialog } from "./components/Dialog";
export { DropdownMenu } from "./components/DropdownMenu";
export { ContextMenu } from "./components/ContextMenu";
export { Popover } from "./components/Popover";
export { Tooltip, TOOLTIP_DELAY_MS } from "./components/Tooltip";
export { Collapsible } from "./components/Collapsible";
export { Separator } from "./components/Separator";
export { Skeleton } from "./components/Skeleton";
export { Progress } from "./components/Progress";
export { Tabs } from "./components/Tabs";
export { Accordion } from "./components/Accordion";

export {
  disintegrateItems,
  setDisintegrateSound,
  ITEM_ATTR,
  ITEM_VIEW_ATTR,
} from "./effects/disintegrate";
export { setDragPreview } from "./effects/drag-preview";
export { BorderBeam, type BorderBeamProps } from "./effects/BorderBeam";
export { wheelThroughDialogLock } from "./effects/wheel-through-dialog-lock";
