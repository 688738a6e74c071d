import { useEffect, useRef, useState } from 'react';
import { cn } from '../../../../../vestrel';

export const IDLE_HEIGHTS = [0.22, 0.32, 0.26, 0.32, 0.22];
/** How often speaking bars move, in milliseconds. */
export const BAR_STEP_MS = 55;

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));

/** One step of the bars towards the level: each bar eases to a jittered target, the outer ones slower. */
export function nextHeights(heights: number[], level: number, random: () => number = Math.random): number[] {
  const base = Math.max(0.12, level * 0.95);
  return heights.map((old, i) => {
    const target = clamp(base + (random() * 0.35 - 0.175), 0.15, 1);
    const s = 0.35 + 0.08 * i;
    return old * (1 - s) + target * s;
  });
}

const SIZES = {
  small: { box: 'h-3 gap-[2px]', bar: 'w-[2px]' },
  medium: { box: 'h-4 gap-[2px]', bar: 'w-[3px]' },
  large: { box: 'h-6 gap-[3px]', bar: 'w-1' },
};

/** Five level bars: still while silent, moving with the voice while speaking. */
export function AudioVisualizer({
  audioLevel,
  isActive,
  size = 'medium',
  variant = 'onDark',
}: {
  audioLevel: number;
  isActive: boolean;
  size?: 'small' | 'medium' | 'large';
  variant?: 'onDark' | 'onLight';
}) {
  const [heights, setHeights] = useState(IDLE_HEIGHTS);
  const level = useRef(audioLevel);
  level.current = audioLevel;

  useEffect(() => {
    if (!isActive) {
      setHeights(IDLE_HEIGHTS);
      return;
    }
    const timer = setInterval(() => setHeights((h) => nextHeights(h, level.current)), BAR_STEP_MS);
    return () => clearInterval(timer);
  }, [isActive]);

  const { box, bar } = SIZES[size];
  const idleColour = variant === 'onDark' ? 'bg-white/55' : 'bg-tertiaryText/40';
  return (
    <span aria-hidden className={cn('inline-flex items-end', box)} data-testid="level-bars" data-speaking={isActive ? 'true' : 'false'}>
      {heights.map((h, i) => (
        <span
          key={i}
          className={cn(
            'rounded-full transition-[height] duration-75',
            bar,
            isActive ? 'bg-green' : idleColour,
            isActive && variant === 'onDark' && 'shadow-[0_0_4px_rgb(5_214_162/0.6)]',
          )}
          style={{
            height: `${Math.round(Math.max(isActive ? 0.12 : 0.2, h) * 100)}%`,
            opacity: isActive ? Math.min(1, 0.55 + 0.45 * h) : 0.85,
          }}
        />
      ))}
    </span>
  );
}
