import type { KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../components/Button";
import { Dialog } from "../components/Dialog";
import { Input } from "../components/Input";
import type { DialogParams } from "./dialog-context";

export interface GlobalDialogProps {
  params: DialogParams;
  open: boolean;
  primaryValue: string;
  secondaryValue: string;
  setPrimaryValue: (v: string) => void;
  setSecondaryValue: (v: string) => void;
  close: () => void;
}

const capitalizeWords = "capitalize";

export function GlobalDialog({
  params,
  open,
  primaryValue,
  secondaryValue,
  setPrimaryValue,
  setSecondaryValue,
  close,
}: GlobalDialogProps) {
  const { t } = useTranslation();
  const naming = params.variant === "creation";
  const placeholder = t("vestrel.dialog.placeholder", "Enter something...");

  const submit = () => {
    params.primaryButton.onClick?.({ primaryValue, secondaryValue });
    close();
  };
  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === "Enter" && !e.nativeEvent.isComposing) {
      e.preventDefault();
      submit();
    }
  };

  const buttons = (
    <div className="mt-2 flex w-full justify-end gap-2">
      {params.secondaryButton && (
        <Button
          size="small"
          version="squared"
          className={capitalizeWords}
          variant={params.secondaryButton.variant ?? "secondary"}
          onClick={() => {
            params.secondaryButton?.onClick?.();
            close();
          }}
        >
          {params.secondaryButton.text}
        </Button>
      )}
      <Button
        size="small"
        version="squared"
        className={capitalizeWords}
        variant={params.primaryButton.variant ?? "primary"}
        onClick={submit}
      >
        {params.primaryButton.text}
      </Button>
    </div>
  );

  return (
    <Dialog open={open} onOpenChange={(next) => !next && close()}>
      <Dialog.Content
        id="theme-dialog"
        variant={params.theme ?? "light"}
        enableClose={naming}
        className="z-[4000]! w-full min-w-[340px] max-w-[440px] gap-3"
      >
        {naming ? (
          <>
            <div className="flex w-full items-center gap-3 border-b border-primaryBorder pb-3 pr-6">
              {params.imageHeader && (
                <div className="flex h-8 w-8 shrink-0 items-center justify-center rounded-sm bg-secondary">
                  {params.imageHeader}
                </div>
              )}
              <Dialog.Title>{params.title}</Dialog.Title>
            </div>
            <div className="flex w-full flex-col gap-3">
              {params.body}
              {params.image}
              <Input
                autoFocus
                className="rounded-md"
                value={primaryValue}
                placeholder={params.description || placeholder}
                onChange={(e) => setPrimaryValue(e.target.value)}
                onKeyDown={onKeyDown}
              />
              {params.secondaryInput !== undefined && (
                <Input
                  className="rounded-md"
                  value={secondaryValue}
                  placeholder={params.secondaryInput || placeholder}
                  onChange={(e) => setSecondaryValue(e.target.value)}
                  onKeyDown={onKeyDown}
                />
              )}
            </div>
          </>
        ) : (
          <>
            <Dialog.Title>{params.title}</Dialog.Title>
            {params.body && <Dialog.Description asChild><div>{params.body}</div></Dialog.Description>}
          </>
        )}
        {buttons}
      </Dialog.Content>
    </Dialog>
  );
}
