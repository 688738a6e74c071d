import type { ReactNode } from "react";
import { cn } from "../../../vestrel";
import { authLinks } from "../auth-rules";

function ExternalLink({ href, children }: { href: string; children: ReactNode }) {
  // Without a configured address the words stay plain text rather than a link to nowhere.
  if (!href) return <span>{children}</span>;
  return (
    <a href={href} target="_blank" rel="noreferrer noopener" className="text-blue hover:underline">
      {children}
    </a>
  );
}

export function TermsAndPrivacy({ leadingText, className }: { leadingText: string; className?: string }) {
  return (
    <p className={cn("mx-auto max-w-[320px] text-center text-xs leading-relaxed text-tertiaryText", className)}>
      {leadingText} <ExternalLink href={authLinks.terms()}>Terms of Service</ExternalLink>,{" "}
      <ExternalLink href={authLinks.privacy()}>Privacy Policy</ExternalLink> and to receive emails for marketing from Tessarune.
    </p>
  );
}
