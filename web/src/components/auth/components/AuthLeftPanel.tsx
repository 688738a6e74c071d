import type { ReactNode } from "react";

export function AuthLeftPanel({
  backgroundImage = "/images/background/Tessarune21x.png",
  children,
}: {
  backgroundImage?: string;
  children?: ReactNode;
}) {
  return (
    <section
      data-testid="auth-left-panel"
      className="relative hidden w-1/2 bg-cover bg-center lg:flex"
      style={{ backgroundImage: `url("${backgroundImage}")` }}
    >
      <div className="flex w-full flex-col items-center justify-center gap-4 bg-overlay-dark p-10 text-center text-darkTextPrimary">
        {children}
      </div>
    </section>
  );
}
