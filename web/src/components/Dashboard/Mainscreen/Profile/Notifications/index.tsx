import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useCurrentUser } from '../../../../../hooks/users/use-current-user';
import { CHANNELS, useUserSettings, type Channel } from '../../../../../hooks/users/use-user-settings';
import { Button, Collapsible, Icon, Switch, cn, qvBiBellMono, qvChrevronDown, qvEmail, qvSmartphone, showToast, type IconDrawing } from '../../../../../vestrel';
import { Checkbox } from '../../../../basics/Checkbox';
import { useDashboardStore } from '../../../../stores/dashboard-state';
import { Header } from '../Header';
import { NOTIFICATION_CATEGORIES, categoryState, kindKey, usableColumn } from './kinds';

const CHANNEL_LOOK: Record<Channel, { key: string; icon: IconDrawing }> = {
  desktop: { key: 'notifications.desktop', icon: qvBiBellMono },
  email: { key: 'notifications.email', icon: qvEmail },
  mobile: { key: 'notifications.mobile', icon: qvSmartphone },
};

type Permission = NotificationPermission | 'unsupported';
const readPermission = (): Permission => (typeof Notification === 'undefined' ? 'unsupported' : Notification.permission);

function ChannelCard({ channel, enabled, status, control }: { channel: Channel; enabled: boolean; status: string; control: ReactNode }) {
  const { t } = useTranslation();
  return (
    <div data-testid="channel-card" data-channel={channel} data-enabled={enabled} className="flex flex-1 flex-col gap-2 rounded-lg border border-primaryBorder p-4">
      <div className="flex items-center gap-2">
        <span className="relative">
          <Icon icon={CHANNEL_LOOK[channel].icon} size="medium" color="secondaryText" />
          {enabled && <span className="absolute -right-0.5 -top-0.5 h-2 w-2 rounded-full bg-green" />}
        </span>
        <span className="flex-1 text-sm font-semibold">{t(CHANNEL_LOOK[channel].key)}</span>
        {control}
      </div>
      <span data-testid="channel-status" className={cn('text-xs', enabled ? 'font-medium text-green' : 'text-tertiaryText')}>
        {status}
      </span>
    </div>
  );
}

/** Which notifications reach the user, on which channel. */
export default function Notifications() {
  const { t } = useTranslation();
  const { user } = useCurrentUser();
  const { getSetting, handleSetting } = useUserSettings();
  const setModal = useDashboardStore((s) => s.setModal);
  const [permission, setPermission] = useState<Permission>(readPermission);

  const enabled: Record<Channel, boolean> = {
    desktop: permission === 'granted' && getSetting('desktop'),
    email: getSetting('email'),
    mobile: !!user?.deviceId && getSetting('mobile'),
  };

  const blocked = (description: string) => showToast({ variant: 'error', title: t('notifications.blocked_title'), description });

  const askPermission = async () => {
    if (readPermission() === 'denied') {
      blocked(t('notifications.blocked_description'));
      return;
    }
    try {
      const answer = await Notification.requestPermission();
      setPermission(answer);
      if (answer === 'granted') {
        void handleSetting('desktop', undefined, true).catch(() => undefined);
        const title = t('notifications.enabled_title');
        const body = t('notifications.enabled_description');
        showToast({ variant: 'success', title, description: body });
        new Notification(title, { body });
      } else if (answer === 'denied') {
        blocked(t('notifications.blocked_description'));
      }
    } catch {
      showToast({ variant: 'error', title: t('toasts.error'), description: t('notifications.error_permissions') });
    }
  };

  const channelSwitch = (channel: Channel) => (
    <Switch data-testid={`channel-switch-${channel}`} checked={getSetting(channel)} onCheckedChange={(on) => void handleSetting(channel, undefined, on).catch(() => undefined)} />
  );
  const button = (label: string, onClick: () => void, id: string) => (
    <Button size="small" variant="secondary" data-testid={id} onClick={onClick}>
      {label}
    </Button>
  );

  const desktopCard = () => {
    if (permission === 'unsupported') return { status: t('notifications.browser_disabled'), control: channelSwitch('desktop') };
    if (permission === 'denied')
      return { status: t('notifications.blocked_by_browser'), control: button(t('notifications.reset'), () => blocked(t('notifications.blocked_instructions')), 'channel-reset-desktop') };
    if (permission === 'default') return { status: t('notifications.click_to_allow'), control: button(t('notifications.enable'), () => void askPermission(), 'channel-enable-desktop') };
    return { status: enabled.desktop ? t('notifications.active') : t('notifications.browser_disabled'), control: channelSwitch('desktop') };
  };
  const cards: Record<Channel, { status: string; control: ReactNode }> = {
    desktop: desktopCard(),
    email: { status: enabled.email ? t('notifications.email_enabled') : t('notifications.email_disabled'), control: channelSwitch('email') },
    mobile: user?.deviceId
      ? { status: enabled.mobile ? t('notifications.active') : t('notifications.mobile_disabled'), control: channelSwitch('mobile') }
      : { status: t('notifications.download_mobile'), control: button(t('notifications.enable'), () => setModal('phone'), 'channel-enable-mobile') },
  };

  const announce = (channel: Channel, category: string, on: boolean) =>
    showToast({
      variant: 'success',
      title: t('notifications.settings_updated'),
      description: t(on ? 'notifications.notifications_enabled' : 'notifications.notifications_disabled', {
        channel: t(CHANNEL_LOOK[channel].key),
        category: t(`notifications.categories.${category}`),
      }),
    });

  const change = (channel: Channel, category: string, kinds: readonly string[], on: boolean) => {
    for (const kind of kinds) void handleSetting(channel, kind, on).catch(() => undefined);
    announce(channel, category, on);
  };

  const cell = (id: string, state: { checked: boolean; indeterminate?: boolean }, usable: boolean, onChange: (on: boolean) => void) => (
    <span key={id} className="flex w-20 shrink-0 justify-center" data-testid={id}>
      <Checkbox checked={state.checked} indeterminate={state.indeterminate} disabled={!usable} onCheckedChange={onChange} />
    </span>
  );

  return (
    <div data-testid="notifications-tab" className="flex h-full min-h-0 flex-col">
      <Header icon={qvBiBellMono} title={t('general.notification_plural')} />
      <div className="flex min-h-0 flex-1 flex-col gap-8 overflow-y-auto p-6">
        <section className="flex flex-col gap-3">
          <div>
            <h3 className="text-sm font-semibold">{t('notifications.channels')}</h3>
            <p className="text-xs text-tertiaryText">{t('notifications.channels_description')}</p>
          </div>
          <div className="flex flex-wrap gap-3">
            {CHANNELS.map((c) => (
              <ChannelCard key={c} channel={c} enabled={enabled[c]} status={cards[c].status} control={cards[c].control} />
            ))}
          </div>
        </section>

        <section className="flex flex-col gap-3">
          <div>
            <h3 className="text-sm font-semibold">{t('notifications.preferences')}</h3>
            <p className="text-xs text-tertiaryText">{t('notifications.preferences_description')}</p>
          </div>
          <div className="rounded-lg border border-primaryBorder">
            <div className="flex items-center border-b border-primaryBorder px-4 py-2 text-xs font-semibold text-secondaryText">
              <span className="flex-1">{t('notifications.notification_type')}</span>
              {CHANNELS.map((c) => (
                <span key={c} className="w-20 shrink-0 text-center">
                  {t(CHANNEL_LOOK[c].key)}
                </span>
              ))}
            </div>
            {NOTIFICATION_CATEGORIES.map(({ id, kinds }) => (
              <Collapsible key={id} defaultOpen={false}>
                <div data-testid="notification-category" data-category={id} className="flex items-center border-b border-primaryBorder px-4 py-2">
                  <Collapsible.Trigger className="group flex flex-1 items-center justify-start gap-2 text-left text-sm font-medium">
                    <Icon icon={qvChrevronDown} size="small" className="-rotate-90 transition-transform group-data-[state=open]:rotate-0" />
                    {t(`notifications.categories.${id}`)}
                  </Collapsible.Trigger>
                  {CHANNELS.map((c) => {
                    const usable = usableColumn(c, id, enabled);
                    const state = usable ? categoryState(kinds.map((k) => getSetting(c, k))) : { checked: false, indeterminate: false };
                    return cell(`category-${id}-${c}`, state, usable, (on) => change(c, id, kinds, on));
                  })}
                </div>
                <Collapsible.Content>
                  {kinds.map((kind) => (
                    <div key={kind} data-testid="notification-kind" data-kind={kind} className="flex items-center border-b border-primaryBorder py-2 pl-10 pr-4">
                      <div className="flex min-w-0 flex-1 flex-col">
                        <span className="text-sm">{t(kindKey(kind))}</span>
                        <span className="text-xs text-tertiaryText">{t(`${kindKey(kind)}_desc`)}</span>
                      </div>
                      {CHANNELS.map((c) => {
                        const usable = usableColumn(c, id, enabled);
                        const checked = getSetting(c, kind) && (c !== 'email' || usable);
                        return cell(`kind-${kind}-${c}`, { checked }, usable, (on) => change(c, id, [kind], on));
                      })}
                    </div>
                  ))}
                </Collapsible.Content>
              </Collapsible>
            ))}
          </div>
        </section>
      </div>
    </div>
  );
}
