// Time-unit words of the estimate, lower case, merged from the English, Spanish, Italian, French,
// Portuguese and German tables, with each unit's length in minutes.

export const UNIT_WORDS: Record<'years' | 'months' | 'weeks' | 'days' | 'hours' | 'minutes', readonly string[]> = {
  years: ['y', 'yea', 'year', 'years', 'a', 'añ', 'año', 'años', 'an', 'ann', 'anno', 'anni', 'anne', 'année', 'années', 'ano', 'anos', 'ja', 'jah', 'jahr', 'jahre', 'jahren'],
  months: ['mo', 'mon', 'mont', 'month', 'months', 'me', 'mes', 'mese', 'meses', 'mesi', 'mois', 'mês', 'mona', 'monat', 'monate'],
  weeks: [
    'w', 'we', 'wee', 'week', 'weeks', 'se', 'sem', 'sema', 'seman', 'semana', 'semanas', 'set', 'sett', 'setti', 'settim',
    'settima', 'settimana', 'settimane', 'semai', 'semaine', 'semaines', 'wo', 'woch', 'woche', 'wochen',
  ],
  days: [
    'd', 'da', 'day', 'days', 'di', 'dí', 'dia', 'día', 'días', 'dias', 'g', 'gi', 'gio', 'gior', 'giorn', 'giorno', 'giorni',
    'jo', 'jou', 'jour', 'jours', 't', 'ta', 'tag', 'tage', 'tagen',
  ],
  hours: [
    'h', 'ho', 'hou', 'hour', 'hours', 'hor', 'hora', 'horas', 'o', 'or', 'ora', 'ore', 'he', 'heu', 'heur', 'heure', 'heures',
    'st', 'stu', 'stun', 'stund', 'stunde', 'stunden',
  ],
  minutes: ['m', 'mi', 'min', 'minu', 'minut', 'minute', 'minutes', 'minuto', 'minutos', 'minuti', 'minuten'],
};

export const UNIT_MINUTES = { years: 525600, months: 43200, weeks: 10080, days: 1440, hours: 60, minutes: 1 } as const;

/** Word → minutes of its unit. */
export const TIME_UNITS: ReadonlyMap<string, number> = new Map(
  (Object.keys(UNIT_WORDS) as (keyof typeof UNIT_WORDS)[]).flatMap((unit) => UNIT_WORDS[unit].map((w) => [w, UNIT_MINUTES[unit]] as const)),
);

/** The suggestions shown for an empty input. */
export const DEFAULT_SUGGESTIONS = ['1h', '1d', '1w'] as const;
