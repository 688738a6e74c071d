import { createContext, useContext, type ComponentProps, type ReactNode, type SyntheticEvent } from "react";
import { DropdownMenu as Menu } from "radix-ui";
import { clsx } from "clsx";
import { usePortalContainer } from "../theme/portal";
import { Icon } from "./Icons/Icon";
import { qvChrevronRight } from "./Icons/custom/chevron-right";

type MenuVariant = "default" | "dark";
const MenuVariantContext = createContext<MenuVariant>("default");

/** Keeps an event to the menu (wheel and pointer moves in a submenu's panel). */
export const stop = (e: SyntheticEvent) => e.stopPropagation();

/** How a menu's panels fade in and out. */
export const menuFade = "data-[state=open]:animate-fadeIn data-[state=closed]:animate-fadeOut";

function Root({ open, onOpenChange, modal = true, children }: {
  open?: boolean;
  onOpenChange?: (open: boolean) => void;
  modal?: boolean;
  children?: ReactNode;
}) {
  return (
    <Menu.Root open={open} onOpenChange={onOpenChange} modal={modal}>
      {children}
    </Menu.Root>
  );
}

function Trigger({ onClick, ...rest }: ComponentProps<typeof Menu.Trigger>) {
  return (
    <Menu.Trigger
      asChild
      // A menu opened from a row must not also open the row.
      onClick={(e) => {
        e.stopPropagation();
        onClick?.(e);
      }}
      {...rest}
    />
  );
}

export const menuSurface = {
  default: "bg-primary border border-primaryBorder",
  dark: "bg-dark border border-dark",
};

export interface DropdownMenuContentProps extends Omit<ComponentProps<typeof Menu.Content>, "side"> {
  position?: ComponentProps<typeof Menu.Content>["side"];
  fullWidth?: boolean;
  variant?: MenuVariant;
}

function Content({
  position = "right",
  align = "start",
  sideOffset = 4,
  alignOffset = 0,
  fullWidth = false,
  variant = "default",
  className,
  onWheel,
  onPointerMove,
  ...rest
}: DropdownMenuContentProps) {
  const container = usePortalContainer();
  return (
    <MenuVariantContext.Provider value={variant}>
      <Menu.Portal container={container}>
        <Menu.Content
          side={position}
          align={align}
          sideOffset={sideOffset}
          alignOffset={alignOffset}
          // Wheel and pointer moves stop here: neither a dialog's scroll lock nor a drag underneath sees them.
          onWheel={(e) => {
            e.stopPropagation();
            onWheel?.(e);
          }}
          onPointerMove={(e) => {
            e.stopPropagation();
            onPointerMove?.(e);
          }}
          className={clsx(
            "z-dropdown min-w-[200px] max-h-[550px] overflow-y-auto scrollbar-on-hover rounded-lg p-1.5 shadow-popup",
            "data-[state=open]:animate-slideDown data-[state=closed]:animate-slideUp",
            menuSurface[variant],
            fullWidth && "w-[var(--radix-dropdown-menu-trigger-width)]",
            className,
          )}
          {...rest}
        />
      </Menu.Portal>
    </MenuVariantContext.Provider>
  );
}

export const menuRow = {
  base: "flex h-[34px] items-center gap-2.5 px-2.5 rounded-small text-sm font-medium select-none cursor-pointer outline-none transition-colors duration-150 data-[disabled]:cursor-not-allowed data-[disabled]:opacity-50",
  default: "text-primaryText hover:bg-hover data-[highlighted]:bg-selected",
  dark: "text-darkTextPrimary hover:bg-dark-hover data-[highlighted]:bg-dark-2 data-[highlighted]:text-white",
};

export interface DropdownMenuItemProps extends ComponentProps<typeof Menu.Item> {
  version?: "list" | "basic";
}

function Item({ version = "list", className, onClick, ...rest }: DropdownMenuItemProps) {
  const variant = useContext(MenuVariantContext);
  return (
    <Menu.Item
      onClick={(e) => {
        e.stopPropagation();
        onClick?.(e);
      }}
      className={clsx(
        version === "list" ? [menuRow.base, menuRow[variant]] : "flex items-center justify-center outline-none",
        className,
      )}
      {...rest}
    />
  );
}

function SubTrigger({ className, children }: { className?: string; children?: ReactNode }) {
  const variant = useContext(MenuVariantContext);
  return (
    <Menu.SubTrigger
      className={clsx(menuRow.base, menuRow[variant], "data-[state=open]:bg-selected", className)}
    >
      {children}
      <Icon icon={qvChrevronRight} size="small" color="secondaryText" className="ml-auto" />
    </Menu.SubTrigger>
  );
}

function SubContent({
  className,
  children,
  sideOffset = 2,
  alignOffset = -5,
}: {
  className?: string;
  children?: ReactNode;
  sideOffset?: number;
  alignOffset?: number;
}) {
  const variant = useContext(MenuVariantContext);
  const container = usePortalContainer();
  return (
    <Menu.Portal container={container}>
      <Menu.SubContent
        sideOffset={sideOffset}
        alignOffset={alignOffset}
        onWheel={stop}
        onPointerMove={stop}
        className={clsx(
          "z-dropdown min-w-[200px] max-h-[350px] overflow-y-auto scrollbar-on-hover rounded-lg p-1.5 shadow-popup",
          menuFade,
          menuSurface[variant],
          className,
        )}
      >
        {children}
      </Menu.SubContent>
    </Menu.Portal>
  );
}

function Separator({ className }: { className?: string }) {
  const variant = useContext(MenuVariantContext);
  return (
    <Menu.Separator
      className={clsx("my-1.5 border-t", variant === "dark" ? "border-dark" : "border-divider", className)}
    />
  );
}

function Portal(props: ComponentProps<typeof Menu.Portal>) {
  const container = usePortalContainer();
  return <Menu.Portal container={props.container ?? container} {...props} />;
}

export const DropdownMenu = Object.assign(Root, {
  Trigger,
  Content,
  Item,
  Sub: Menu.Sub,
  SubTrigger,
  SubContent,
  Separator,
  Portal,
});
