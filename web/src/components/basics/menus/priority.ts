import type { IconColor } from '../../../vestrel';

/** The four priorities, lowest first: value, flag colour and text key. */
export const PRIORITIES: readonly { value: number; color: IconColor; key: string }[] = [
  { value: 0, color: 'blue', key: 'taskmanagement.low' },
  { value: 1, color: 'green', key: 'taskmanagement.normal' },
  { value: 2, color: 'yellow', key: 'taskmanagement.high' },
  { value: 3, color: 'red', key: 'taskmanagement.urgent' },
];

export const priorityOf = (value: number | null | undefined) => PRIORITIES.find((p) => p.value === value);
