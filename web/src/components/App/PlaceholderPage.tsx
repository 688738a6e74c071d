import type { ReactNode } from 'react';

/** A screen that its own feature replaces; it names its route so one can see where one landed. */
export function PlaceholderPage({ title, testId, children }: { title: string; testId: string; children?: ReactNode }) {
  return (
    <main data-testid={testId} className="flex min-h-screen flex-col items-center justify-center gap-3 bg-app p-6 text-primaryText">
      <h1 className="text-2xl font-semibold">{title}</h1>
      {children}
    </main>
  );
}
