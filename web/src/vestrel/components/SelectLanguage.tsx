import { useTranslation } from "react-i18next";
import { useUserLanguage } from "../../hooks/users/use-user-language";
import { readUserCookie } from "../../utils/cookies";
import { DropdownMenu } from "./DropdownMenu";
import { Icon } from "./Icons/Icon";
import { qvChrevronDown } from "./Icons/custom/chevron-down";

/** In picker order, each in its own name. */
export const LANGUAGE_OPTIONS = [
  { code: "en", name: "English" },
  { code: "es", name: "Español" },
  { code: "it", name: "Italiano" },
  { code: "fr", name: "Français" },
  { code: "de", name: "Deutsch" },
  { code: "pt", name: "Português" },
  { code: "vi", name: "Tiếng Việt" },
  { code: "ja", name: "日本語" },
  { code: "ko", name: "한국어" },
  { code: "cs", name: "Čeština" },
] as const;

export type LanguageCode = (typeof LANGUAGE_OPTIONS)[number]["code"];

/** The interface language, saved for the signed-in user as the choice is made. */
export function SelectLanguage() {
  const { i18n } = useTranslation();
  const { ediUserLanguage } = useUserLanguage();
  const current = LANGUAGE_OPTIONS.find((l) => l.code === i18n.language) ?? LANGUAGE_OPTIONS[0];

  const choose = (code: LanguageCode) => {
    // Saved for the signed-in user; a failed save is reported by the data layer's error rules.
    const user = readUserCookie();
    if (user?.id) void ediUserLanguage({ variables: { id: user.id, language: code, type: "profile" } }).catch(() => undefined);
    // The interface switches at once, without waiting for the server.
    void i18n.changeLanguage(code);
  };

  return (
    <DropdownMenu>
      <DropdownMenu.Trigger>
        <button
          type="button"
          className="flex h-11 w-full items-center justify-between rounded-xsmall border border-primaryBorder bg-primary pl-6 pr-2 outline-none"
        >
          <span className="font-medium text-primaryText">{current.name}</span>
          <Icon icon={qvChrevronDown} size="small" color="grey" />
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Content position="bottom" align="start" className="min-w-[180px]">
        {LANGUAGE_OPTIONS.map((l) => (
          <DropdownMenu.Item key={l.code} className="px-4 py-2" onSelect={() => choose(l.code)}>
            {l.name}
          </DropdownMenu.Item>
        ))}
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}
