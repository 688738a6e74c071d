import { useTranslation } from 'react-i18next';
import type { Report } from '../../../../js/types';
import { ButtonIcon, Dialog, Icon, qvClose, Separator } from '../../../../vestrel';
import { MarkdownEnhanced } from '../../../basics/MarkdownEnhanced/MarkdownEnhanced';
import { useDashboardStore } from '../../../stores/dashboard-state';

/** A date as "Tuesday, June 10, 2025" in the user's language. */
export const longDate = (value: string | Date | null | undefined, language?: string) =>
  value ? new Date(value).toLocaleDateString(language, { weekday: 'long', month: 'long', day: 'numeric', year: 'numeric' }) : '';

/** One daily report, read in full. */
export default function ReportDialog({ file }: { file?: unknown }) {
  const { t, i18n } = useTranslation();
  const setModal = useDashboardStore((s) => s.setModal);
  const report = (file ?? {}) as Report;
  return (
    <Dialog open onOpenChange={(open) => !open && setModal()}>
      <Dialog.Content
        id="report-modal"
        data-testid="report-dialog"
        enableClose={false}
        className="w-[640px] max-w-[92vw] gap-0 overflow-hidden p-0"
      >
        <div className="flex w-full items-start gap-3 bg-gradient-to-b from-[rgba(10,201,239,0.08)] to-transparent px-6 py-5">
          <div className="flex min-w-0 flex-1 flex-col gap-1">
            <Dialog.Title>
              {t('reports.daily_report')}
            </Dialog.Title>
            <Dialog.Description className="flex flex-col">
              <span data-testid="report-dialog-space" className="font-medium text-primaryText">
                {report.space?.name ?? t('reports.my_report', 'My Report')}
              </span>
              <span>{longDate(report.dateStart, i18n.language)}</span>
            </Dialog.Description>
          </div>
          <Dialog.Close asChild>
            <ButtonIcon variant="ghost" size="xsmall" shadow={false} aria-label={t('vestrel.close', 'Close')} icon={<Icon icon={qvClose} size="xsmall" />} />
          </Dialog.Close>
        </div>
        <Separator />
        <div data-testid="report-dialog-content" className="max-h-[62vh] w-full overflow-y-auto px-6 py-4">
          <MarkdownEnhanced markdown={report.content ?? ''} />
        </div>
      </Dialog.Content>
    </Dialog>
  );
}
