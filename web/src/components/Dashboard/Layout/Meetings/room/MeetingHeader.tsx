import { TeamBrand } from '../../../../share/TeamBrand';

/** The room's team: its logo (or the product's) and its name. */
export function MeetingHeader({ meetingroomId }: { meetingroomId: string }) {
  return (
    <header data-testid="meeting-header" className="flex h-14 shrink-0 items-center gap-3 border-b border-primaryBorder bg-primary px-6">
      <TeamBrand meetingroom={meetingroomId} />
    </header>
  );
}
