export * from "./drawings";
export { Icon, iconSizes, iconColors } from "./Icon";
export type { IconProps, IconSize, IconColor } from "./Icon";
export type { IconDrawing, IconDrawingProps } from "./drawing";
export type { MonoSvgProps } from "./bicolor/mono-icon-classes";
export { MonoIconGradientDefs } from "./bicolor/mono-gradient-defs";
