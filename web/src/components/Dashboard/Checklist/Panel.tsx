import type { ReactNode } from 'react';
import { ButtonIcon, Icon, qvChrevronRight, qvClose, type IconDrawing } from '../../../vestrel';

const SIZES = {
  narrow: 'max-h-[70vh] w-80 rounded-xl',
  wide: 'max-h-[85vh] w-[420px] rounded-[14px]',
  wider: 'max-h-[85vh] w-[480px] rounded-[14px]',
} as const;

/** The frame the checklist's panels share: header (back chevron, icon, title, close), scrolling body, footer. */
export function Panel({ testId, icon, title, onBack, onClose, size = 'narrow', footer, children }: {
  testId: string;
  icon?: IconDrawing;
  title: string;
  onBack?: () => void;
  onClose?: () => void;
  size?: keyof typeof SIZES;
  footer: ReactNode;
  children: ReactNode;
}) {
  const close = onClose ?? onBack;
  return (
    <div data-testid={testId} className={`fixed bottom-4 right-4 z-50 flex flex-col overflow-hidden border border-primaryBorder bg-primary shadow-2xl ${SIZES[size]}`}>
      <div className="flex items-center gap-2 border-b border-primaryBorder px-3 py-2.5">
        {onBack && (
          <ButtonIcon
            size="xsmall"
            variant="ghost"
            data-testid={`${testId}-back`}
            aria-label="Back"
            icon={<Icon icon={qvChrevronRight} size="xsmall" className="rotate-180" />}
            onClick={onBack}
          />
        )}
        {icon && <Icon icon={icon} size="small" color="blue" />}
        <span className="min-w-0 flex-1 truncate text-sm font-semibold">{title}</span>
        {close && <ButtonIcon size="xsmall" variant="ghost" data-testid={`${testId}-close`} aria-label="Close" icon={<Icon icon={qvClose} size="xsmall" />} onClick={close} />}
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto p-3">{children}</div>
      <div className="flex justify-end gap-2 border-t border-primaryBorder px-3 py-2.5">{footer}</div>
    </div>
  );
}
