import { useState } from "react";
import { useTranslation } from "react-i18next";
import { cn } from "../utils/cn";
import { Icon, iconSizes, type IconSize } from "../components/Icons/Icon";
import { iconNames, vestrelIcons } from "../components/Icons/drawings";
import { Button } from "../components/Button";
import { ButtonIcon } from "../components/ButtonIcon";
import { Badge } from "../components/Badge";
import { Avatar } from "../components/Avatar";
import { Dialog } from "../components/Dialog";
import { Tooltip } from "../components/Tooltip";
import { Checkbox } from "../components/Checkbox";
import { Switch } from "../components/Switch";
import { FullInput } from "../components/Input";
import { Progress } from "../components/Progress";
import { Skeleton } from "../components/Skeleton";
import { SelectLanguage } from "../components/SelectLanguage";
import { BorderBeam } from "../effects/BorderBeam";
import { useDialog } from "../service/dialog-context";
import { FailureStory } from "./FailureStory";

const SIZES = Object.keys(iconSizes) as IconSize[];

function DrawingSheet({ theme }: { theme: "light" | "dark" }) {
  return (
    <section data-theme={theme} data-testid={`story-${theme}`} className="bg-primary p-4 text-primaryText">
      <div className="grid grid-cols-[220px_1fr] gap-y-1">
        {iconNames.map((name) => (
          <div key={name} className="contents" data-icon-row={name}>
            <code className="text-xs text-secondaryText">{name}</code>
            <div className="flex items-center gap-3">
              {SIZES.map((size) => (
                <span key={size} data-icon-name={name} data-size={size} className="inline-flex">
                  <Icon icon={vestrelIcons[name]} size={size} />
                </span>
              ))}
              {name.startsWith("qvBi") && (
                <span className="inline-flex gap-2 rounded-xsmall bg-dark-2 p-1 text-white">
                  <Icon icon={vestrelIcons[name]} size="3xlarge" alternateColor data-accent data-main-color="white" />
                  <Icon
                    icon={vestrelIcons[name]}
                    size="3xlarge"
                    data-accent
                    data-main-color="white"
                    data-mono-gradient
                    style={{ ["--mono-accent-from" as string]: "#b78cff", ["--mono-accent-to" as string]: "#7c5cdb" }}
                  />
                </span>
              )}
            </div>
          </div>
        ))}
      </div>
    </section>
  );
}

function Controls() {
  const { t } = useTranslation();
  const { openDialog, showToast } = useDialog();
  const [checked, setChecked] = useState(false);
  return (
    <section className="flex flex-wrap items-center gap-3 bg-primary p-4 text-primaryText">
      <Dialog>
        <Dialog.Trigger>
          <Button data-testid="open-kit-dialog">Kit dialog</Button>
        </Dialog.Trigger>
        <Dialog.Content id="story-dialog" className="w-[360px] gap-3">
          <Dialog.Title>Kit dialog</Dialog.Title>
          <FullInput data-testid="story-dialog-input" placeholder="Name" />
          <Dialog.Close>
            <Button variant="secondary">OK</Button>
          </Dialog.Close>
        </Dialog.Content>
      </Dialog>
      <Button
        variant="secondary"
        data-testid="open-global-dialog"
        onClick={() =>
          openDialog({
            variant: "creation",
            title: "New folder",
            secondaryInput: "Description",
            primaryButton: { text: "create" },
            secondaryButton: { text: "cancel" },
          })
        }
      >
        Global dialog
      </Button>
      <Button variant="ghost" onClick={() => showToast({ title: "Saved", description: "All changes are stored" })}>
        Toast
      </Button>
      <Tooltip>
        <Tooltip.Trigger>
          <Button variant="hover" data-testid="tooltip-trigger">
            Hover me
          </Button>
        </Tooltip.Trigger>
        <Tooltip.Content data-testid="tooltip-content">Tooltip text</Tooltip.Content>
      </Tooltip>
      <Button isLoading>Loading</Button>
      <ButtonIcon icon={<Icon icon={vestrelIcons.qvBiBellMono} />} variant="secondary" badge={12} aria-label="bell" />
      <Badge variant="blue">blue</Badge>
      <Badge variant="yellow" size="small">
        yellow
      </Badge>
      <Avatar>
        <Avatar.Fallback>AB</Avatar.Fallback>
      </Avatar>
      <Checkbox checked={checked} onCheckedChange={setChecked} aria-label="check" />
      <Checkbox checked={false} indeterminate aria-label="some" />
      <Switch aria-label="switch" />
      <Switch size="small" aria-label="small switch" />
      <Switch size="large" aria-label="large switch" defaultChecked />
      <div className="w-40">
        <Progress.Bar value={40} />
      </div>
      <Progress.Ring value={72} />
      <Progress.Balls />
      <Skeleton width={80} height={16} />
      <BorderBeam data-testid="story-beam">
        <div className="h-10 w-56 rounded-[16px] bg-dark-2" />
      </BorderBeam>
      <div className="w-56">
        <SelectLanguage />
      </div>
      <span className="text-xs text-secondaryText">{t("vestrel.story.components", "Components")}</span>
    </section>
  );
}

/** Development page: every drawing at every size in both themes, and the kit's controls. */
export function VestrelStory() {
  const { t } = useTranslation();
  // "?drawings=off" leaves out the 2 556 drawings, so timing checks run on a light page.
  const params = new URLSearchParams(window.location.search);
  const showDrawings = params.get("drawings") !== "off";
  return (
    <div className={cn("h-screen overflow-auto bg-secondary")} data-testid="vestrel-story">
      <h1 className="m-0 p-4 text-xl font-semibold text-primaryText">{t("vestrel.story.title", "Kit story")}</h1>
      <Controls />
      {/* Only on request: the files query needs a signed-in session. */}
      {params.get("failure") === "on" && <FailureStory />}
      {showDrawings && (
        <>
          <h2 className="m-0 p-4 text-lg text-primaryText">
            {t("vestrel.story.drawings", "Drawings")} — {t("vestrel.story.light", "Light")}
          </h2>
          <DrawingSheet theme="light" />
          <h2 className="m-0 p-4 text-lg text-primaryText">
            {t("vestrel.story.drawings", "Drawings")} — {t("vestrel.story.dark", "Dark")}
          </h2>
          <DrawingSheet theme="dark" />
        </>
      )}
    </div>
  );
}
