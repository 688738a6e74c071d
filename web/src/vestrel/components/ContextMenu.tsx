import type { ComponentProps } from "react";
import { ContextMenu as Menu } from "radix-ui";
import { clsx } from "clsx";
import { usePortalContainer } from "../theme/portal";
import { Icon } from "./Icons/Icon";
import { qvChrevronRight } from "./Icons/custom/chevron-right";
import { menuFade, menuRow, stop } from "./DropdownMenu";

function Trigger(props: ComponentProps<typeof Menu.Trigger>) {
  return <Menu.Trigger asChild {...props} />;
}

function Content({ className, sideOffset = 5, alignOffset = -5, ...rest }: ComponentProps<typeof Menu.Content>) {
  const container = usePortalContainer();
  return (
    <Menu.Portal container={container}>
      <Menu.Content
        sideOffset={sideOffset}
        alignOffset={alignOffset}
        className={clsx(
          "z-dropdown min-w-[200px] max-h-[500px] overflow-y-auto scrollbar-on-hover rounded-lg border border-primaryBorder bg-primary p-1.5 shadow-popup",
          menuFade,
          className,
        )}
        {...rest}
      />
    </Menu.Portal>
  );
}

function Item({ version = "list", className, ...rest }: ComponentProps<typeof Menu.Item> & { version?: "list" | "basic" }) {
  return (
    <Menu.Item
      className={clsx(
        version === "list" ? [menuRow.base, menuRow.default] : "flex items-center justify-center outline-none",
        className,
      )}
      {...rest}
    />
  );
}

function SubTrigger({ className, children, ...rest }: ComponentProps<typeof Menu.SubTrigger>) {
  return (
    <Menu.SubTrigger
      className={clsx(
        "flex h-[34px] items-center gap-2.5 px-2.5 rounded-sm text-sm font-medium text-primaryText outline-none cursor-pointer hover:bg-primary-hover data-[highlighted]:bg-primary-hover",
        className,
      )}
      {...rest}
    >
      {children}
      <Icon icon={qvChrevronRight} size="small" color="tertiaryText" className="ml-auto" />
    </Menu.SubTrigger>
  );
}

function SubContent({ className, sideOffset = 2, alignOffset = -5, ...rest }: ComponentProps<typeof Menu.SubContent>) {
  const container = usePortalContainer();
  return (
    <Menu.Portal container={container}>
      <Menu.SubContent
        sideOffset={sideOffset}
        alignOffset={alignOffset}
        onWheel={stop}
        onPointerMove={stop}
        className={clsx(
          "z-dropdown min-w-[200px] rounded-lg border border-primaryBorder bg-primary p-1.5 shadow-popup",
          menuFade,
          className,
        )}
        {...rest}
      />
    </Menu.Portal>
  );
}

function Separator({ className, ...rest }: ComponentProps<typeof Menu.Separator>) {
  return <Menu.Separator className={clsx("my-1.5 border-t border-divider", className)} {...rest} />;
}

function Portal({ container, ...rest }: ComponentProps<typeof Menu.Portal>) {
  const kitContainer = usePortalContainer();
  return <Menu.Portal container={container ?? kitContainer} {...rest} />;
}

/** Right-click menu. */
export const ContextMenu = Object.assign(Menu.Root, {
  Trigger,
  Content,
  Item,
  Sub: Menu.Sub,
  SubTrigger,
  SubContent,
  Separator,
  Portal,
});
