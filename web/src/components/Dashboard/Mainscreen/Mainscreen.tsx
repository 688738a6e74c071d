import { Suspense, type ComponentType } from 'react';
import { useLocation } from 'react-router';
import { useParams } from '../../../hooks/use-params-wrapper';
import { ChatLoader, DocsLoader, FilesLoader, HomeLoader, MeetsLoader, TasksLoader } from './Loaders';
import { PAGES, pageKey, type PageKey } from './pages';

const LOADERS: Record<PageKey, ComponentType | null> = {
  chat: ChatLoader,
  profile: null,
  tasks: TasksLoader,
  docs: DocsLoader,
  files: FilesLoader,
  meets: MeetsLoader,
  home: HomeLoader,
};

/** The page of the current route, its code loaded on first use. */
export function Mainscreen() {
  const { pathname } = useLocation();
  const { category } = useParams();
  const key = pageKey(pathname, category);
  const Loader = LOADERS[key];
  const Page = PAGES[key]?.Page;
  const fallback = Loader ? <Loader /> : null;
  const body = Page ? <Suspense fallback={fallback}><Page /></Suspense> : fallback;

  return (
    <main data-testid="mainscreen" data-page={key} data-built={!!Page} className="relative h-full min-h-0 w-full min-w-0">
      {key === 'home' ? <div className="h-full overflow-y-auto">{body}</div> : body}
    </main>
  );
}

export default Mainscreen;
