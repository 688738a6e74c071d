import type { ReactNode } from "react";
import { Icon, qvMuLogo } from "../../../vestrel";

export function AuthRightPanel({
  children,
  showLogo = true,
  topRightContent,
}: {
  children?: ReactNode;
  showLogo?: boolean;
  topRightContent?: ReactNode;
}) {
  return (
    <section className="relative flex w-full flex-col items-center justify-center bg-primary p-4 sm:p-10 lg:w-1/2">
      <div className="absolute inset-x-5 top-5 flex items-center justify-between">
        <span>{showLogo && <Icon icon={qvMuLogo} size="2xlarge" aria-label="Tessarune" />}</span>
        <span>{topRightContent}</span>
      </div>
      {children}
    </section>
  );
}
