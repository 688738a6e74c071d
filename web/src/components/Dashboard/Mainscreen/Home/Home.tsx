import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Skeleton } from '../../../../vestrel';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { useCurrentUser } from '../../../../hooks/users/use-current-user';
import { firstName, greetingKey } from './home-rules';
import { LatestActivitySection, TodaysReportsSection, UpcomingEventsSection } from './Sections';
import { YourWorkSection } from './YourWork';

function GreetingSection() {
  const { t } = useTranslation();
  const { user } = useCurrentUser();
  const [now] = useState(() => new Date());
  const [key, fallback] = greetingKey(now.getHours());
  const name = firstName(user?.firstname);
  return (
    <section data-testid="home-greeting" className="flex flex-col gap-1">
      <h1 className="flex items-center gap-2 text-2xl font-semibold">
        <span data-testid="home-greeting-text">
          {t(key, fallback)}
          {user && name ? `, ${name}` : ''}
        </span>
        {!user && <Skeleton width={120} height={28} />}
      </h1>
      <p data-testid="home-date" className="text-sm text-secondaryText">
        {now.toLocaleDateString(undefined, { weekday: 'long', month: 'long', day: 'numeric' })}
      </p>
    </section>
  );
}

/** The page of a space, or of all spaces: greeting, own tasks, coming events, recent items and the AI's reports. */
export default function Home() {
  const { project } = useParams();
  return (
    <div data-testid="home" data-ai-bar-anchor className="mx-auto flex w-full max-w-[900px] flex-col gap-10 px-6 py-10">
      <GreetingSection />
      <div className="grid grid-cols-1 gap-10 md:grid-cols-2">
        <YourWorkSection scope={project} />
        <UpcomingEventsSection />
      </div>
      <LatestActivitySection scope={project} />
      <TodaysReportsSection scope={project} />
    </div>
  );
}
