import type { ReactNode } from 'react';
import { ButtonIcon, Icon, qvChrevronRight, qvClose, type IconDrawing } from '../../../vestrel';

/** The frame the checklist's panels share: header, scrolling body, footer; narrow panels have a back chevron. */
export function Panel({ testId, icon, title, onBack, onClose, wide = false, footer, children }: {
  testId: string;
  icon: IconDrawing;
  title: string;
  onBack?: () => void;
  onClose?: () => void;
  wide?: boolean;
  footer: ReactNode;
  children: ReactNode;
}) {
  const close = onClose ?? onBack;
  return (
    <div
      data-testid={testId}
      className={`fixed bottom-4 right-4 z-50 flex flex-col overflow-hidden border border-primaryBorder bg-primary shadow-2xl ${wide ? 'max-h-[85vh] w-[420px] rounded-[14px]' : 'max-h-[70vh] w-80 rounded-xl'}`}
    >
      <div className="flex items-center gap-2 border-b border-primaryBorder px-3 py-2.5">
        {!wide && onBack && (
          <ButtonIcon size="xsmall" variant="ghost" aria-label="Back" icon={<Icon icon={qvChrevronRight} size="xsmall" className="rotate-180" />} onClick={onBack} />
        )}
        <Icon icon={icon} size="small" color="blue" />
        <span className="flex-1 text-sm font-semibold">{title}</span>
        {close && <ButtonIcon size="xsmall" variant="ghost" data-testid={`${testId}-close`} aria-label="Close" icon={<Icon icon={qvClose} size="xsmall" />} onClick={close} />}
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto p-3">{children}</div>
      <div className="flex justify-end gap-2 border-t border-primaryBorder px-3 py-2.5">{footer}</div>
    </div>
  );
}
