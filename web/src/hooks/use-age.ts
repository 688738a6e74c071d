import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { timeDiff, type DateInput } from '../js/utils';

/** How long ago a date was, in the user's language ("3 days ago"). */
export function useAge() {
  const { t } = useTranslation();
  return useCallback((date?: DateInput | null) => (date ? timeDiff(date, (key, fallback) => t(key, fallback ?? '')) : ''), [t]);
}
