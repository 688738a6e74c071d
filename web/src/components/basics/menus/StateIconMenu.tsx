import { useState, type ReactElement } from 'react';
import { useTranslation } from 'react-i18next';
import type { StateProject } from '../../../js/types';
import { useTaskStateUpdate } from '../../../hooks/tasks/use-task-state-update';
import { cn, DropdownMenu } from '../../../vestrel';

// A state's look is a shape and a colour. Codes from 100 up encode both (100 + shape × 10 + colour);
// codes 1 to 12 are older fixed looks; anything else looks like code 6.

export const STATE_COLOURS = [
  { key: 'grey', value: '#9aafb4' },
  { key: 'blue', value: '#47a1ed' },
  { key: 'green', value: '#05d677' },
  { key: 'yellow', value: '#fcb504' },
  { key: 'red', value: '#ff3d67' },
] as const;

export const STATE_SHAPES = [
  { key: 'empty', label: 'shape-empty', colour: 0 },
  { key: 'half', label: 'shape-half', colour: 3 },
  { key: 'filled', label: 'shape-filled', colour: 2 },
  { key: 'check', label: 'shape-check', colour: 2 },
  { key: 'cancel', label: 'shape-cancel', colour: 0 },
] as const;

export type StateShape = (typeof STATE_SHAPES)[number]['key'];
export interface StateLook {
  shape: StateShape;
  colour: string;
}

const look = (shape: number, colour: number): StateLook => ({ shape: STATE_SHAPES[shape].key, colour: STATE_COLOURS[colour].value });

// [shape, colour] of the older codes 1 to 12.
const OLDER: Record<number, [number, number]> = {
  1: [0, 0],
  2: [1, 1],
  3: [1, 3],
  4: [3, 2],
  5: [3, 1],
  6: [0, 0],
  7: [2, 2],
  8: [2, 1],
  9: [4, 0],
  10: [2, 4],
  11: [3, 3],
  12: [3, 1],
};

export function stateLook(code: number | null | undefined): StateLook {
  if (typeof code === 'number' && Number.isInteger(code)) {
    if (code >= 100) {
      const shape = Math.floor((code - 100) / 10);
      const colour = (code - 100) % 10;
      if (shape < STATE_SHAPES.length && colour < STATE_COLOURS.length) return look(shape, colour);
    } else if (OLDER[code]) return look(...OLDER[code]);
  }
  return look(...OLDER[6]);
}

/** The code of a shape in a colour (the shape's own colour when none is chosen). */
export const stateIconCode = (shape: number, colour?: number | null) => 100 + shape * 10 + (colour ?? STATE_SHAPES[shape].colour);

export const isDoneIcon = (code: number | null | undefined) => stateLook(code).shape === 'check';

/** Draws a state's icon in a square of `size` px. */
export function stateIcon(code: number | null | undefined, size = 16): ReactElement {
  const { shape, colour } = stateLook(code);
  const c = size / 2;
  const r = size / 2 - 1.5;
  const outline = <circle cx={c} cy={c} r={r} fill="none" stroke={colour} strokeWidth={1.5} />;
  const disc = <circle cx={c} cy={c} r={r} fill={colour} />;
  const line = (x1: number, y1: number, x2: number, y2: number, key: string) => (
    <line key={key} x1={x1} y1={y1} x2={x2} y2={y2} stroke={colour} strokeWidth={1.5} strokeLinecap="round" />
  );
  let body: ReactElement;
  switch (shape) {
    case 'half':
      body = (
        <>
          {outline}
          <path d={`M ${c} ${c - r} A ${r} ${r} 0 0 1 ${c} ${c + r} Z`} fill={colour} />
        </>
      );
      break;
    case 'filled':
      body = disc;
      break;
    case 'check':
      body = (
        <>
          {disc}
          <polyline
            points={`${c - 0.35 * r},${c} ${c - 0.05 * r},${c + 0.3 * r} ${c + 0.4 * r},${c - 0.25 * r}`}
            fill="none"
            stroke="#ffffff"
            strokeWidth={1.5}
            strokeLinecap="round"
            strokeLinejoin="round"
          />
        </>
      );
      break;
    case 'cancel': {
      const d = 0.35 * r;
      body = (
        <>
          {outline}
          {line(c - d, c - d, c + d, c + d, 'a')}
          {line(c + d, c - d, c - d, c + d, 'b')}
        </>
      );
      break;
    }
    default:
      body = outline;
  }
  return (
    <svg width={size} height={size} viewBox={`0 0 ${size} ${size}`} data-state-shape={shape} data-state-colour={colour} aria-hidden>
      {body}
    </svg>
  );
}

export type StateGroup = string | null | undefined;

/** The icon picker: a colour to pick, then a shape to send; a colour alone sends nothing. */
export function IconsList({ state }: { group?: StateGroup; state: Pick<StateProject, 'id' | 'icon'>; kind?: 'dropdown' | 'context' }) {
  const { t } = useTranslation();
  const { updateState } = useTaskStateUpdate();
  const [colour, setColour] = useState<number | null>(null);
  const current = stateLook(state.icon).shape;

  return (
    <div className="flex w-[196px] flex-col gap-2 p-2" data-testid="state-icons">
      <div className="flex justify-between">
        {STATE_COLOURS.map((c, i) => (
          <button
            key={c.key}
            type="button"
            title={t(`taskmanagement.colour-${c.key}`)}
            aria-pressed={colour === i}
            className={cn('h-5 w-5 rounded-full', colour === i && 'ring-2 ring-offset-1 ring-primaryBorder')}
            style={{ backgroundColor: c.value }}
            onClick={(e) => {
              e.preventDefault();
              setColour(i);
            }}
          />
        ))}
      </div>
      <div className="grid grid-cols-5 gap-1">
        {STATE_SHAPES.map((s, i) => {
          const code = stateIconCode(i, colour);
          return (
            <button
              key={s.key}
              type="button"
              title={t(`taskmanagement.${s.label}`)}
              className={cn('flex h-8 items-center justify-center rounded-md hover:bg-secondary', current === s.key && 'bg-secondary')}
              onClick={() => {
                void updateState({ variables: { state: state.id, icon: code } });
                setColour(null);
              }}
            >
              {stateIcon(code, 18)}
            </button>
          );
        })}
      </div>
    </div>
  );
}

/** A column header's icon that opens the icon picker. */
export function StateIconMenu({ state, group }: { state: Pick<StateProject, 'id' | 'icon' | 'value'>; group?: StateGroup }) {
  return (
    <DropdownMenu>
      <DropdownMenu.Trigger>
        <button type="button" aria-label={state.value ?? ''} className="flex items-center justify-center rounded-sm">
          {stateIcon(state.icon)}
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Content>
        <IconsList group={group} state={state} kind="dropdown" />
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}
