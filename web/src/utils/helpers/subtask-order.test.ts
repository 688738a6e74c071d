import { describe, expect, it } from 'vitest';
import { sortSubtasks, subtaskDropPosition } from './subtask-order';

const sub = (name: string, userPosition: number | null, createdAt = '2026-12-01T00:00:00Z') => ({ name, userPosition, createdAt });

describe('subtask order', () => {
  it('lists placed subtasks by position, then the unplaced oldest first', () => {
    const list = [
      sub('late', null, '2026-12-03T00:00:00Z'),
      sub('second', 200),
      sub('early', 0, '2026-12-02T00:00:00Z'),
      sub('first', 100),
    ];
    expect([...list].sort(sortSubtasks).map((s) => s.name)).toEqual(['first', 'second', 'early', 'late']);
  });

  it.each([
    // 0 would read as unplaced and send it to the end.
    ['the last of three to the top', [100, 200, 300], 2, 0, 50],
    ['the first of two placed at -200 and -100 to the end', [-200, -100], 0, 1, -50],
    ['the last of three placed at -50, 50, 90 between the others', [-50, 50, 90], 2, 1, 25],
    ['the first of three to the end', [100, 200, 300], 0, 2, 400],
    ['the first between the others', [100, 200, 300], 0, 1, 250],
    ['a single subtask anywhere', [300], 0, 0, 100],
  ])('%s', (_name, positions, from, to, expected) => {
    expect(subtaskDropPosition(positions.map((p) => sub('x', p)).sort(sortSubtasks), from, to)).toBe(expected);
  });

  it('places a drop among mixed subtasks where the pane shows it', () => {
    // Shown: A(100), B(200), C(unplaced). Dragging C to the top puts it above A, and A after B goes below B.
    const shown = [sub('A', 100), sub('B', 200), sub('C', null)];
    expect(subtaskDropPosition(shown, 2, 0)).toBe(50);
    expect(subtaskDropPosition(shown, 2, 1)).toBe(150);
    expect(subtaskDropPosition(shown, 0, 1)).toBe(300);
  });
});
