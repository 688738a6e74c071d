import { useEffect } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { useDashboardStore } from '../components/stores/dashboard-state';

/**
 * Opens dialogs named by the address: `?t=` the task dialog, else `?f=` the
 * gallery; then drops the query string. A `t` waits while a task dialog is open.
 */
export function useAddressDialogs(): void {
  const location = useLocation();
  const navigate = useNavigate();
  const modalType = useDashboardStore((s) => s.modal?.type);
  const setModal = useDashboardStore((s) => s.setModal);
  const setGallery = useDashboardStore((s) => s.setGallery);
  const query = new URLSearchParams(location.search);
  const t = query.get('t');
  const f = query.get('f');

  useEffect(() => {
    if (t) {
      if (modalType === 'task') return;
      setModal('task', { id: t });
      navigate(location.pathname);
    } else if (f) {
      setGallery(f);
      navigate(location.pathname);
    }
  }, [t, f, modalType, location.pathname, navigate, setModal, setGallery]);
}
