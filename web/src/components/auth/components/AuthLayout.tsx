import type { HTMLAttributes } from "react";
import { cn } from "../../../vestrel";

export function AuthLayout({ children, className, ...rest }: HTMLAttributes<HTMLElement>) {
  return (
    <main {...rest} className={cn("flex min-h-screen w-full flex-row bg-primary text-primaryText", className)}>
      {children}
    </main>
  );
}
