// Looks shared by the cards and rows of the files and documents lists, the side panel and the gallery.

/** A card: rounded and bordered, lifting its border and shadow under the pointer. */
export const GRID_CARD_CLASSES =
  'group relative flex flex-col overflow-hidden rounded-xl border border-primaryBorder bg-primary transition-[border-color,box-shadow] duration-150 hover:border-secondaryBorder hover:shadow-popup';

/** The item whose menu is open. */
export const ITEM_MENU_ACTIVE_CLASS = 'item-menu-active';

/** Row actions show only under the pointer, or while the item's menu is open. */
export const actionRevealClasses = (active?: boolean) =>
  active ? 'opacity-100' : 'opacity-0 group-hover:opacity-100 group-focus-within:opacity-100';

/** Marks a drop target, and that something hovers over it. */
export const dropTargetProps = (active: boolean) => ({
  'data-drop-target': '',
  ...(active ? { 'data-drop-active': '' } : {}),
});

/** An item being dragged. */
export const DRAG_SOURCE_CLASSES = 'opacity-40';

/** Covers grow a little under the pointer. */
export const TILE_HOVER_CLASSES = 'transition-transform duration-200 group-hover:scale-[1.02]';
