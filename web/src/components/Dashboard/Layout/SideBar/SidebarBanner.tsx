/** The slot under the navigation panel where a banner may go; this build has none to show. */
export function SidebarBanner() {
  return null;
}
