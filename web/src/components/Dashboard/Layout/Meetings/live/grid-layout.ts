export interface GridLayout {
  cols: number;
  rows: number;
  maxParticipants: number;
}

const LAYOUTS: [upTo: number, cols: number, rows: number][] = [
  [1, 1, 1],
  [2, 2, 1],
  [3, 3, 1],
  [4, 2, 2],
  [6, 3, 2],
  [9, 3, 3],
  [12, 4, 3],
];

/** The grid for a number of participant tiles; from 13 on it stays 4 × 4 and its rows grow. */
export function gridLayout(tiles: number): GridLayout {
  const [, cols, rows] = LAYOUTS.find(([upTo]) => tiles <= upTo) ?? [16, 4, 4];
  return { cols, rows, maxParticipants: cols * rows };
}
