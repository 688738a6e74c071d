/** The theme before the theme provider mounts; the signed-out pages are always light. */
export function initializeTheme(doc: Document = document): void {
  const path = doc.location?.pathname ?? '/';
  let theme = 'light';
  if (!path.startsWith('/signin') && !path.startsWith('/signup')) {
    try {
      if (window.localStorage.getItem('darkmode') === 'true') theme = 'dark';
    } catch {
      // storage unavailable: light
    }
  }
  doc.documentElement.setAttribute('data-theme', theme);
}
