import { Skeleton } from '../../../vestrel';

function SectionHeader() {
  return (
    <div className="flex h-14 shrink-0 items-center gap-2 px-4">
      <Skeleton width={20} height={20} />
      <Skeleton width={140} height={18} />
      <div className="flex-1" />
      <Skeleton width={80} height={28} />
      <Skeleton width={80} height={28} />
    </div>
  );
}

export function HomeLoader() {
  return (
    <div data-testid="loader-home" aria-busy className="mx-auto flex w-full max-w-[900px] flex-col gap-4 p-6">
      <Skeleton width={240} height={28} />
      <Skeleton fullWidth height={44} />
      <div className="grid grid-cols-4 gap-3">
        {[0, 1, 2, 3].map((i) => (
          <Skeleton key={i} fullWidth height={130} />
        ))}
      </div>
      <div className="grid grid-cols-2 gap-3">
        <Skeleton fullWidth height={240} />
        <Skeleton fullWidth height={240} />
      </div>
    </div>
  );
}

export function TasksLoader() {
  return (
    <div data-testid="loader-tasks" aria-busy className="flex h-full flex-col">
      <SectionHeader />
      <div className="flex flex-col gap-5 p-4">
        {[0, 1, 2].map((g) => (
          <div key={g} className="flex flex-col gap-2">
            <Skeleton width={160} height={18} />
            {[0, 1, 2].map((r) => (
              <div key={r} className="flex items-center gap-3">
                <Skeleton width={16} height={16} version="rounded" />
                <Skeleton className="flex-1" height={16} />
                <Skeleton width={60} height={16} />
              </div>
            ))}
          </div>
        ))}
      </div>
    </div>
  );
}

export function DocsLoader() {
  return (
    <div data-testid="loader-docs" aria-busy className="flex h-full flex-col">
      <SectionHeader />
      <div className="flex flex-col gap-3 p-4">
        {[0, 1, 2, 3, 4, 5].map((r) => (
          <div key={r} className="flex items-center gap-3">
            <Skeleton width={20} height={20} />
            <Skeleton className="flex-1" height={16} />
            <Skeleton width={90} height={14} />
          </div>
        ))}
      </div>
    </div>
  );
}

const FILE_COLUMNS = [30, 30, 0, 80, 50, 150, 40];

export function FilesLoader() {
  return (
    <div data-testid="loader-files" aria-busy className="flex h-full flex-col">
      <SectionHeader />
      <div className="flex flex-col gap-3 p-4">
        {[0, 1, 2, 3, 4, 5, 6].map((r) => (
          <div key={r} className="flex items-center gap-3">
            {FILE_COLUMNS.map((w, c) =>
              w ? <Skeleton key={c} width={w} height={16} className="shrink-0" /> : <Skeleton key={c} className="flex-1" height={16} />,
            )}
          </div>
        ))}
      </div>
    </div>
  );
}

export function MeetsLoader() {
  return (
    <div data-testid="loader-meets" aria-busy className="flex h-full flex-col">
      <SectionHeader />
      <div className="flex flex-col gap-3 p-4">
        <Skeleton fullWidth height={96} />
        <Skeleton fullWidth height={96} />
        <Skeleton fullWidth height={72} className="opacity-50" />
        <Skeleton fullWidth height={72} className="opacity-50" />
      </div>
    </div>
  );
}

export function ChatLoader() {
  return (
    <div data-testid="loader-chat" aria-busy className="flex h-full flex-col justify-end gap-3 p-4">
      {[0, 1, 2, 3].map((i) => (
        <div key={i} className={`flex ${i % 2 ? 'justify-end' : 'justify-start'}`}>
          <Skeleton width={i % 2 ? 220 : 260} height={48} className="rounded-2xl" />
        </div>
      ))}
      <Skeleton fullWidth height={88} className="mt-2 rounded-xl" />
    </div>
  );
}
