// Named imports only: the icon package holds thousands of marks and the build keeps just these.
import {
  siAirtable, siAsana, siClickup, siDiscord, siDropbox, siGoogledocs, siGoogledrive, siGooglemeet, siJira, siLinear, siLoom, siNotion,
  siTrello, siWhatsapp, siZoom, type SimpleIcon,
} from 'simple-icons';

/** The tools' brand marks. Monday.com, Slack and MS Teams are not in the icon package. */
const TOOL_LOGOS: Record<string, SimpleIcon> = {
  clickup: siClickup, asana: siAsana, trello: siTrello, jira: siJira, linear: siLinear,
  discord: siDiscord, whatsapp: siWhatsapp,
  zoom: siZoom, google_meet: siGooglemeet, loom: siLoom,
  notion: siNotion, google_docs: siGoogledocs, airtable: siAirtable, dropbox: siDropbox, google_drive: siGoogledrive,
};

const SIZE = 20;

/** A tool's brand mark in its colour (a black mark takes the text colour, so it shows on dark surfaces), else its initial on grey. */
export function ToolLogo({ id, label }: { id: string; label: string }) {
  const icon = TOOL_LOGOS[id];
  if (!icon) {
    return (
      <svg data-testid="tool-logo" data-logo="none" width={SIZE} height={SIZE} viewBox="0 0 20 20" className="shrink-0" aria-hidden>
        <rect width="20" height="20" rx="5" fill="#9aa3ae" />
        <text x="10" y="14.5" textAnchor="middle" fontSize="12" fontWeight="600" fill="#fff">
          {label.charAt(0).toUpperCase()}
        </text>
      </svg>
    );
  }
  return (
    <svg
      data-testid="tool-logo"
      data-logo={icon.slug}
      width={SIZE}
      height={SIZE}
      viewBox="0 0 24 24"
      fill={icon.hex === '000000' ? 'currentColor' : `#${icon.hex}`}
      className="shrink-0"
      aria-hidden
    >
      <path d={icon.path} />
    </svg>
  );
}
