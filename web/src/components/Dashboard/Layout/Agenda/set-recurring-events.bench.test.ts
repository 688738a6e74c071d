// Benchmark, not a check of speed: prints the median time of expanding 200 recurring series, begun over the past
// year, into a month's window (the calendar drawer), and into each series' next occurrence (the clock's tick).
// Run: cd web && npx vitest run src/components/Dashboard/Layout/Agenda/set-recurring-events.bench.test.ts
import { expect, it } from 'vitest';
import type { EventType } from '../../../../js/types';
import { nextOccurrences, windowEvents } from '../../../../hooks/events/event-lists';

const SERIES = 200;
const RUNS = 25;
const KINDS = ['Daily', 'Weekly', 'Monthly', 'Weekdays'];

function series(now: Date): EventType[] {
  return Array.from({ length: SERIES }, (_, n) => {
    // Spread over the past year, at different times of day, 15 to 120 minutes long.
    const start = new Date(now.getFullYear() - 1, now.getMonth(), now.getDate() + ((n * 37) % 365), 7 + (n % 11), (n % 4) * 15);
    return {
      __typename: 'Event',
      id: `series${n}`,
      title: `Series ${n}`,
      type: n % 3 ? 'Event' : 'Meeting',
      recurring: KINDS[n % KINDS.length],
      startDate: start.toISOString(),
      endDate: new Date(start.getTime() + (15 + (n % 8) * 15) * 60_000).toISOString(),
    };
  });
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function measure(what: string, run: () => number) {
  const times: number[] = [];
  let count = 0;
  for (let i = 0; i < RUNS + 5; i++) {
    const start = performance.now();
    count = run();
    const ms = performance.now() - start;
    if (i >= 5) times.push(ms); // the first runs warm the engine up
  }
  const figures = `median ${median(times).toFixed(2)} ms (min ${Math.min(...times).toFixed(2)}, max ${Math.max(...times).toFixed(2)}, ${RUNS} runs)`;
  console.log(`recurrence, ${SERIES} series of the past year, ${what}: ${figures}, ${count} items`);
  return count;
}

it("expands a year of 200 recurring series into a month's window and into next occurrences", () => {
  const now = new Date();
  const events = series(now);
  const from = new Date(now.getFullYear(), now.getMonth() + 1, 1);
  const to = new Date(from.getFullYear(), from.getMonth() + 1, 1, 0, 0, 0, -1);

  const shown = measure("next month's window", () => windowEvents(events, from, to).length);
  // Every series reaches the window: daily ones on each day, weekly ones four or five times, monthly ones once.
  expect(shown).toBeGreaterThan(SERIES);
  const next = measure('next occurrence of each (one clock tick)', () => nextOccurrences(events, now.getTime()).length);
  expect(next).toBe(SERIES);
  // Never fails on time: a busy machine only makes the figures worse.
}, 120_000);
