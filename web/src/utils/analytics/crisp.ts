import { settings } from '../settings';

type CrispWindow = Window & { $crisp?: unknown[][]; CRISP_WEBSITE_ID?: string };

export const CRISP_SCRIPT_ID = 'crisp-chat-script';

export const isCrispEnabled = (): boolean => settings.crispWebsiteId() !== '' && settings.crispScriptUrl() !== '';

/** Prepares the support-chat queue with the widget hidden; runs once per page. */
export function prepareCrisp(win: CrispWindow = window): void {
  if (!isCrispEnabled() || win.$crisp) return;
  win.$crisp = [];
  win.CRISP_WEBSITE_ID = settings.crispWebsiteId();
  win.$crisp.push(['do', 'chat:hide']);
}

/** Inserts the widget's script unless it is there already. */
export function loadCrispScript(doc: Document = document): void {
  if (!isCrispEnabled() || doc.getElementById(CRISP_SCRIPT_ID)) return;
  const script = doc.createElement('script');
  script.id = CRISP_SCRIPT_ID;
  script.async = true;
  script.src = settings.crispScriptUrl();
  doc.head.appendChild(script);
}

/** Opens the support chat; a no-op while support chat is off. */
export function openCrisp(win: CrispWindow = window): void {
  if (!win.$crisp) return;
  win.$crisp.push(['do', 'chat:show']);
  win.$crisp.push(['do', 'chat:open']);
}

/** Opens the support chat and sends `text` in `nickname`'s name; a no-op while support chat is off. */
export function askSupport(text: string, nickname: string, win: CrispWindow = window): void {
  if (!win.$crisp) return;
  if (nickname) win.$crisp.push(['set', 'user:nickname', [nickname]]);
  openCrisp(win);
  win.$crisp.push(['do', 'message:send', ['text', text]]);
}
