import { Dialog, Icon, qvMuFigma } from '../../../../vestrel';
import { settings } from '../../../../utils/settings';
import { useDashboardStore } from '../../../stores/dashboard-state';

/** The viewer's address for a Figma file: its address travels whole, as one query value. */
export function figmaEmbedSrc(figmaUrl: string): string {
  const src = new URL(settings.figmaEmbedUrl());
  src.searchParams.set('embed_host', settings.figmaEmbedHost());
  src.searchParams.set('url', figmaUrl);
  return src.href;
}

/** A Figma file from a chat message, in Figma's own embed viewer. */
export default function Embeded({ file }: { file?: unknown }) {
  const setModal = useDashboardStore((s) => s.setModal);
  const url = typeof file === 'string' ? file : '';
  return (
    <Dialog open onOpenChange={(open) => !open && setModal()}>
      <Dialog.Content data-testid="figma-dialog" aria-describedby={undefined} className="flex h-[90vh] w-[90vw] max-w-none flex-col gap-3">
        <div className="flex items-center gap-2 pr-6">
          <Icon icon={qvMuFigma} size="small" />
          <Dialog.Title className="w-auto">Figma</Dialog.Title>
        </div>
        {url && (
          <iframe
            data-testid="figma-frame"
            title="Figma"
            src={figmaEmbedSrc(url)}
            allowFullScreen
            allow="fullscreen"
            className="min-h-0 w-full flex-1 rounded-md border-0"
          />
        )}
      </Dialog.Content>
    </Dialog>
  );
}
