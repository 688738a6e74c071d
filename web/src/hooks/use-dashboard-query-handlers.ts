import { createElement, startTransition, useEffect, useRef } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { dispatchToast, Icon, qvMuLogo } from '../vestrel';
import { useDashboardStore } from '../components/stores/dashboard-state';

/**
 * Acts once on the `error` and `calendar` query parameters the dashboard is
 * opened with (sign-in and calendar-connection redirects bring them), then
 * leaves only the path in the address.
 */
export function useDashboardQueryHandlers(): void {
  const location = useLocation();
  const navigate = useNavigate();
  const handled = useRef(false);

  useEffect(() => {
    if (handled.current) return;
    handled.current = true;
    const query = new URLSearchParams(location.search);
    const error = query.get('error');
    const calendar = query.get('calendar');
    if (error === null && calendar === null) return;
    startTransition(() => {
      if (error !== null) {
        dispatchToast({
          variant: 'error',
          title: 'Error: ',
          description: error,
          icon: createElement(Icon, { icon: qvMuLogo }),
        });
      }
      if (calendar !== null) {
        dispatchToast({ variant: 'info', title: 'Calendar', description: ' synced with success' });
        const store = useDashboardStore.getState();
        store.setSlidebar('calendar');
        store.setModal('syncCalendar');
      }
      navigate(location.pathname, { replace: true });
    });
  }, [location.pathname, location.search, navigate]);
}
