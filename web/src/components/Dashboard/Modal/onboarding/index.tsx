import { useEffect, useRef, useState } from 'react';
import { useApolloClient } from '@apollo/client/react';
import { useTranslation } from 'react-i18next';
import { useConfigureWorkspace } from '../../../../hooks/teams/use-configure-workspace';
import { useTeamCurrent } from '../../../../hooks/teams/use-team-current';
import { useCurrentUser } from '../../../../hooks/users/use-current-user';
import { GET_EVENTS } from '../../../../js/graphql/events';
import { GithubMark } from '../../Mainscreen/Profile/Integrations/GithubMark';
import { Button, Dialog, Icon, SelectLanguage, cn, qvCheck, qvRocket, showToast } from '../../../../vestrel';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { useOnboardingStore } from '../../../stores/onboarding-state';
import { ALL_FEATURES, QUESTIONS, answered, choose } from './questions';
import { ToolLogo } from './ToolLogo';

function Dots({ step }: { step: number }) {
  return (
    <div className="flex items-center gap-2" data-testid="onboarding-dots">
      {[0, 1, 2, 3].map((i) => (
        <span key={i} className={cn('h-2 rounded-full transition-all duration-300', i === step ? 'w-5 bg-blue opacity-100' : 'w-2 bg-[#d1d5db] opacity-40')} />
      ))}
    </div>
  );
}

function Welcome() {
  const { t } = useTranslation();
  const { user } = useCurrentUser();
  const setStep = useDashboardStore((s) => s.setStep);
  return (
    <div className="flex flex-col">
      <div className="flex min-h-[380px]">
        <div className="flex w-1/2 flex-col justify-between rounded-l-lg p-10" style={{ background: 'rgba(10,201,239,0.05)' }}>
          <div>
            <img src="/images/logos/LogoShadow.png" alt="" className="relative -mb-[50px] w-[217px]" />
            <h2 data-testid="onboarding-greeting" className="text-2xl font-bold text-blue">
              {t('welcome.hi', { name: user?.firstname ?? '' })}
            </h2>
          </div>
          <div className="flex flex-col gap-2 text-sm">
            {t('profile.chooselanguage')}
            <SelectLanguage />
          </div>
        </div>
        <div className="flex w-1/2 items-center justify-center">
          <img src="/images/basicqv/Petals.png" alt="" className="max-h-[360px] object-contain" />
        </div>
      </div>
      <div className="mt-6 flex items-center justify-between border-t border-primaryBorder pt-4">
        <Button variant="primary" fit="loose" className="invisible" tabIndex={-1} aria-hidden>
          {t('welcome.getstarted')}
        </Button>
        <Dots step={0} />
        <Button variant="primary" fit="loose" data-testid="onboarding-start" onClick={() => setStep(1)}>
          {t('welcome.getstarted')}
        </Button>
      </div>
    </div>
  );
}

function Questionnaire() {
  const { t } = useTranslation();
  const setStep = useDashboardStore((s) => s.setStep);
  const { answers, setAnswers } = useOnboardingStore();
  const [index, setIndex] = useState(0);
  const [direction, setDirection] = useState(1);
  const question = QUESTIONS[index];
  const last = index === QUESTIONS.length - 1;
  const values = answers[question.field];
  const chosen = (id: string) => (Array.isArray(values) ? values.includes(id) : values === id);
  const label = (text: string) => (question.id === 'tools' && !text.startsWith('tool') ? text : t(`onboarding.setup.${text}`));

  const move = (by: number) => {
    if (index + by < 0) return setStep(0);
    if (index + by >= QUESTIONS.length) return setStep(2);
    setDirection(by);
    setIndex(index + by);
  };
  const allFeatures = ALL_FEATURES.every((id) => answers.interestedFeatures.includes(id));

  return (
    <div className="flex max-h-[550px] flex-col">
      <h2 data-testid="onboarding-question" data-question={question.id} className="text-xl font-semibold">
        {t(`onboarding.setup.${question.id}Title`)}
      </h2>
      {question.id !== 'features' && <p className="my-3.5 text-base text-secondaryText">{t(`onboarding.setup.${question.id}Subtitle`)}</p>}
      <div className="mb-4 mt-2 flex gap-1">
        {QUESTIONS.map((q, i) => (
          <span key={q.id} className={cn('h-1 flex-1 rounded-full', i <= index ? 'bg-blue' : 'bg-secondary')} />
        ))}
      </div>
      <div key={question.id} className="min-h-0 flex-1 overflow-y-auto" style={{ animation: `onboarding-slide-${direction > 0 ? 'in' : 'back'} 300ms ease-out` }}>
        {question.id === 'features' && (
          <Button
            variant="secondary"
            className="mb-3 w-full"
            data-testid="onboarding-select-all"
            onClick={() => setAnswers({ interestedFeatures: allFeatures ? [] : [...ALL_FEATURES] })}
          >
            {allFeatures ? t('onboarding.setup.deselectAll') : t('onboarding.setup.selectAll')}
          </Button>
        )}
        {question.groups.map((group, g) => (
          <div key={g} className="mb-3">
            {group.title && <div className="mb-2 text-xs font-medium text-secondaryText">{t(`onboarding.setup.${group.title}`)}</div>}
            <div className={cn('grid gap-2', question.columns === 4 ? 'grid-cols-4' : 'grid-cols-2')}>
              {group.choices.map((choice) => (
                <button
                  key={choice.id}
                  type="button"
                  data-testid="onboarding-choice"
                  data-choice={choice.id}
                  aria-pressed={chosen(choice.id)}
                  onClick={() => setAnswers(choose(question, answers, choice.id))}
                  className={cn(
                    'flex items-center gap-2 rounded-[10px] border bg-white px-3 py-2.5 text-left text-sm font-medium shadow-sm dark:bg-primary',
                    chosen(choice.id) ? 'border-blue ring-1 ring-blue/30' : 'border-primaryBorder hover:border-blue/50',
                  )}
                >
                  {choice.emoji && <span>{choice.emoji}</span>}
                  {choice.brand && <ToolLogo id={choice.id} label={choice.label} />}
                  {choice.icon === 'github' ? <GithubMark size={16} /> : choice.icon && <Icon icon={choice.icon} size="medium" />}
                  <span className="min-w-0 flex-1 truncate">{label(choice.label)}</span>
                  {chosen(choice.id) && question.id !== 'tools' && <Icon icon={qvCheck} size="xsmall" color="blue" />}
                </button>
              ))}
            </div>
          </div>
        ))}
      </div>
      <div className="mt-4 flex items-center justify-between border-t border-primaryBorder pt-4">
        <Button variant="secondary" fit="loose" data-testid="onboarding-back" onClick={() => move(-1)}>
          {t('welcome.back')}
        </Button>
        <Dots step={1} />
        <Button variant="primary" fit="loose" data-testid="onboarding-next" disabled={!answered(question, answers)} onClick={() => move(1)}>
          {last ? t('onboarding.setup.setupWorkspace') : t('onboarding.setup.next')}
        </Button>
      </div>
    </div>
  );
}

function SetupLoading() {
  const { t } = useTranslation();
  const client = useApolloClient();
  const { team } = useTeamCurrent();
  const { configureWorkspace } = useConfigureWorkspace();
  const answers = useOnboardingStore((s) => s.answers);
  const sent = useRef(false);

  useEffect(() => {
    if (!team.id || sent.current) return;
    sent.current = true;
    const onboarding = team.onboarding;
    void (async () => {
      try {
        await configureWorkspace(team.id!, { ...answers, setupWorkspace: true, initialModal: onboarding?.initialModal ?? true });
        // The server made the workspace's content: every query on screen, and the events, read it again.
        await Promise.all([client.refetchQueries({ include: 'active' }), client.query({ query: GET_EVENTS, fetchPolicy: 'network-only' })]);
      } catch {
        showToast({ variant: 'error', title: t('onboarding.setup.setupFailed'), description: t('onboarding.setup.setupFailedDesc') });
      }
      const store = useDashboardStore.getState();
      if (store.modal?.type !== 'welcomeuser') return;
      store.setStep(0);
      store.setModal();
    })();
  }, [team.id, team.onboarding, answers, client, configureWorkspace, t]);

  return (
    <div data-testid="onboarding-setup" className="flex min-h-[320px] flex-col items-center justify-center gap-4">
      <div className="relative flex h-20 w-20 animate-pulse items-center justify-center rounded-full" style={{ background: 'linear-gradient(to bottom right, var(--color-blue, #2f80ed), transparent)' }}>
        <span className="absolute inset-0 animate-ping rounded-full border-4 border-blue/30" />
        <Icon icon={qvRocket} size="xlarge" color="white" />
      </div>
      <h2 className="text-xl font-semibold">{t('onboarding.setup.loadingTitle')}</h2>
      <p className="text-sm text-secondaryText">{t('onboarding.setup.loadingDescription')}</p>
      <div className="flex gap-1.5">
        {[0, 1, 2].map((i) => (
          <span key={i} className="h-2 w-2 animate-bounce rounded-full bg-blue" style={{ animationDelay: `${i * 0.15}s` }} />
        ))}
      </div>
    </div>
  );
}

/** The first-run dialog: welcome, five questions, then the workspace set up from the answers. */
export default function Onboarding() {
  const step = useDashboardStore((s) => s.step);
  const setModal = useDashboardStore((s) => s.setModal);
  const closable = step !== 2;
  return (
    <Dialog open onOpenChange={(open) => !open && closable && setModal()}>
      <Dialog.Content
        id="onboarding-modal"
        enableClose={closable}
        aria-describedby={undefined}
        className="max-h-[600px] w-full max-w-[800px] p-[25px]"
        onEscapeKeyDown={(e) => !closable && e.preventDefault()}
        onPointerDownOutside={(e) => !closable && e.preventDefault()}
      >
        <Dialog.Title className="sr-only">Tessarune</Dialog.Title>
        {step === 0 && <Welcome />}
        {step === 1 && <Questionnaire />}
        {step === 2 && <SetupLoading />}
      </Dialog.Content>
    </Dialog>
  );
}
