// Every drawing of the kit, by its exported name.
import * as bicolor from "./bicolor";
import * as custom from "./custom";
import type { IconDrawing } from "./drawing";
import * as multicolor from "./multicolor";

export * from "./custom";
export * from "./bicolor";
export * from "./multicolor";

/** A group's drawings in code-unit order of their names, as a module namespace lists them (bundled or not). */
function byName<Group extends Record<string, IconDrawing>>(group: Group): Group {
  const names = Object.keys(group).sort();
  return Object.fromEntries(names.map((name) => [name, group[name]])) as Group;
}

/** The glyphs first, then the two-colour and the many-colour drawings. */
export const vestrelIcons = {
  ...byName(custom),
  ...byName(bicolor),
  ...byName(multicolor),
} satisfies Record<string, IconDrawing>;

export type IconName = keyof typeof vestrelIcons;

export const iconNames = Object.keys(vestrelIcons) as IconName[];
