import type { ReactNode } from "react";
import { cn } from "../../../vestrel";

export function AuthFormContainer({ children, className }: { children?: ReactNode; className?: string }) {
  return <div className={cn("mx-auto flex w-full max-w-sm flex-col gap-5", className)}>{children}</div>;
}
