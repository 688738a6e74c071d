const SHIMMER = 'animate-pulse rounded-sm bg-secondary';
const ROWS = [1, 0.8, 0.6];

const delay = (row: number, extra: number) => ({ animationDelay: `${row * 120 + extra}ms`, animationDuration: '1.8s' });

/** The skeleton's fixed height, so the list can make room for it exactly. */
export const SKELETON_HEIGHT = 176;

/** Three placeholder rows, fading downwards, each shimmering a little after the one above. */
export default function ChatLoadingSkeleton() {
  return (
    <div className="flex flex-col gap-4 overflow-hidden px-4 py-3" style={{ height: SKELETON_HEIGHT }} data-testid="chat-skeleton" aria-hidden>
      {ROWS.map((opacity, r) => (
        <div key={r} className="flex gap-2" style={{ opacity }}>
          <span className={`h-9 w-9 shrink-0 ${SHIMMER}`} style={delay(r, 0)} />
          <div className="flex flex-1 flex-col gap-1.5">
            <div className="flex gap-2">
              <span className={`h-3 w-24 ${SHIMMER}`} style={delay(r, 60)} />
              <span className={`h-3 w-10 ${SHIMMER}`} style={delay(r, 90)} />
            </div>
            <span className={`h-3 w-3/4 ${SHIMMER}`} style={delay(r, 120)} />
            {r === 0 && <span className={`h-3 w-1/2 ${SHIMMER}`} style={delay(r, 180)} />}
          </div>
        </div>
      ))}
    </div>
  );
}
