import { useEffect, useState } from 'react';

export type DocumentTheme = 'light' | 'dark';

const read = (): DocumentTheme => (document.documentElement.getAttribute('data-theme') === 'dark' ? 'dark' : 'light');

/** The app's theme as the root element's `data-theme` says, following every change of it. */
export function useDocumentTheme(): DocumentTheme {
  const [theme, setTheme] = useState<DocumentTheme>(read);
  useEffect(() => {
    const observer = new MutationObserver(() => setTheme(read()));
    observer.observe(document.documentElement, { attributes: true, attributeFilter: ['data-theme'] });
    setTheme(read());
    return () => observer.disconnect();
  }, []);
  return theme;
}
