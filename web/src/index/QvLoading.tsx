import { useEffect, useMemo, useRef, useState, type CSSProperties } from 'react';

interface Shape {
  label: string;
  color: string;
  accent: string;
  main: string;
  details?: Array<{ d: string; color: string }>;
  accentColor?: string;
  logo?: boolean;
}

/**
 * One petal of the product mark, from the centre out to a corner: (sx, sy) = (1, 1) is the top-left one, -1 mirrors
 * it to the right or the bottom.
 */
function petal(sx: 1 | -1, sy: 1 | -1): string {
  const p = (x: number, y: number) => `${sx === 1 ? x : 24 - x} ${sy === 1 ? y : 24 - y}`;
  return `M${p(11, 11)}C${p(11, 6.5)} ${p(8.5, 2.5)} ${p(4.5, 2.5)}C${p(3.4, 2.5)} ${p(2.5, 3.4)} ${p(2.5, 4.5)}C${p(2.5, 8.5)} ${p(6.5, 11)} ${p(11, 11)}Z`;
}

/** The product mark's four petals, clockwise from the top left, each in its colour. */
export const MARK_PETALS = [
  { d: petal(1, 1), color: '#FCB504' },
  { d: petal(-1, 1), color: '#0AC9EF' },
  { d: petal(-1, -1), color: '#FD3F67' },
  { d: petal(1, -1), color: '#05D6A2' },
] as const;

// 24-unit outlines after the product mark and the section icons.
export const SPLASH_SHAPES: readonly Shape[] = [
  {
    label: 'Tessarune',
    color: '#FCB504',
    accent: MARK_PETALS[0].d + MARK_PETALS[2].d,
    main: MARK_PETALS[1].d + MARK_PETALS[3].d,
    logo: true,
  },
  {
    label: 'Tasks',
    color: '#FCB504',
    accent: 'M4 3h16a1 1 0 0 1 1 1v16a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1z',
    main: 'M10.2 15.6 6.9 12.3l1.4-1.4 1.9 1.9 5.5-5.5 1.4 1.4z',
  },
  {
    label: 'Docs',
    color: '#0AC9EF',
    accent: 'M6 2h8l6 6v12a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2V4a2 2 0 0 1 2-2z',
    main: 'M8 12h8v2H8zM8 16h8v2H8z',
    details: [{ d: 'M14 2v6h6', color: '#0AC9EF' }],
  },
  {
    label: 'Chats',
    color: '#05D6A2',
    accent: 'M4 3h16a2 2 0 0 1 2 2v11a2 2 0 0 1-2 2H9l-5 4v-4a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2z',
    main: 'M7 9h10v2H7zM7 13h6v2H7z',
  },
  {
    label: 'Files',
    color: '#FD3F67',
    accent: 'M3 5a2 2 0 0 1 2-2h5l2 2h7a2 2 0 0 1 2 2v1H3z',
    main: 'M3 9h18v10a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z',
  },
  {
    label: 'Meets',
    color: '#0AC9EF',
    accent: 'M16 10l6-4v12l-6-4z',
    main: 'M3 6h11a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2H3a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2z',
  },
  {
    label: 'AI',
    color: '#FD3F67',
    accentColor: '#FCB504',
    accent: 'M7 3.5a3.5 3.5 0 1 1 0 7 3.5 3.5 0 0 1 0-7z',
    main: 'M17 13.5a3.5 3.5 0 1 1 0 7 3.5 3.5 0 0 1 0-7z',
    details: [
      { d: 'M17 3.5a3.5 3.5 0 1 1 0 7 3.5 3.5 0 0 1 0-7z', color: '#05D6A2' },
      { d: 'M7 13.5a3.5 3.5 0 1 1 0 7 3.5 3.5 0 0 1 0-7z', color: '#0AC9EF' },
    ],
  },
];

const LETTERS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';
export const SCRAMBLE_FRAME_MS = 32;
const SCRAMBLE_MS = 280;
const MORPH_MS = 350;
const DETAIL_OUT_MS = 60;
const DETAIL_IN_MS = 100;
const FADE_MS = 400;

/** One frame of the label scramble at progress p (0..1). */
export function scrambleFrame(target: string, p: number, random: () => number = Math.random): string {
  const n = target.length;
  let out = '';
  for (let i = 0; i < n; i++) {
    const ch = target[i];
    out += ch === ' ' || p >= (i / n) * 0.5 + 0.45 ? ch : LETTERS[Math.floor(random() * LETTERS.length)];
  }
  return out;
}

/** The closed outlines a path draws, one `M…` each. */
const subpaths = (d: string): string[] => d.match(/[Mm][^Mm]*/g) ?? [];

/** The path interpolation of the morph library, which loads after the splash is on screen. */
export type Interpolate = typeof import('flubber').interpolate;

/**
 * Morphs outline `from` into outline `to`: their outlines are paired in order (the shorter list repeats its last) and
 * each pair is resampled at most 1 unit apart, so any two shapes morph point by point. Gives the path at t in 0..1.
 */
export function morphPath(from: string, to: string, interpolate: Interpolate): (t: number) => string {
  const a = subpaths(from);
  const b = subpaths(to);
  // Relative moves after the first would lose their origin once the outlines are taken apart.
  if (a.some((p, i) => i > 0 && p[0] === 'm') || b.some((p, i) => i > 0 && p[0] === 'm')) {
    throw new Error('morphPath needs absolute moves');
  }
  const n = Math.max(a.length, b.length);
  const pairs = Array.from({ length: n }, (_, i) =>
    interpolate(a[Math.min(i, a.length - 1)], b[Math.min(i, b.length - 1)], { maxSegmentLength: 1 }),
  );
  return (t) => (t <= 0 ? from : t >= 1 ? to : pairs.map((f) => f(t)).join(''));
}

const channels = (hex: string) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));

/** The colour between two `#rrggbb` colours at t, mixed linearly in RGB. */
export function mixColour(from: string, to: string, t: number): string {
  const a = channels(from);
  const b = channels(to);
  return `#${a.map((v, i) => Math.round(v + (b[i] - v) * t).toString(16).padStart(2, '0')).join('')}`;
}

/** cubic-bezier(x1, y1, x2, y2) as a function of the time share. */
export function cubicBezier(x1: number, y1: number, x2: number, y2: number): (t: number) => number {
  const at = (p1: number, p2: number, u: number) => 3 * (1 - u) * (1 - u) * u * p1 + 3 * (1 - u) * u * u * p2 + u * u * u;
  return (t) => {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    let lo = 0;
    let hi = 1;
    for (let i = 0; i < 30; i++) {
      const mid = (lo + hi) / 2;
      if (at(x1, x2, mid) < t) lo = mid;
      else hi = mid;
    }
    return at(y1, y2, (lo + hi) / 2);
  };
}

const morphEase = cubicBezier(0.65, 0, 0.35, 1);

/** The outlines and colours of a step from one shape to the next, at t in 0..1 (before easing). */
export function morphStep(from: Shape, to: Shape, interpolate: Interpolate) {
  const accent = morphPath(from.accent, to.accent, interpolate);
  const main = morphPath(from.main, to.main, interpolate);
  return (t: number) => {
    const e = morphEase(t);
    return {
      accent: accent(e),
      main: main(e),
      accentColor: mixColour(from.accentColor ?? from.color, to.accentColor ?? to.color, e),
      color: mixColour(from.color, to.color, e),
    };
  };
}

function prefersDark(): boolean {
  try {
    const attr = document.documentElement.getAttribute('data-theme');
    if (attr) return attr === 'dark';
    return window.localStorage.getItem('darkmode') === 'true';
  } catch {
    return true;
  }
}

function ProductLogo() {
  return (
    <svg width="54" height="54" viewBox="0 0 24 24" aria-hidden="true" data-testid="splash-logo">
      {MARK_PETALS.map((p) => (
        <path key={p.color} d={p.d} fill={p.color} />
      ))}
    </svg>
  );
}

/** The start-up splash: cycles the section marks until the app fades it out. */
export function QvLoading({
  fadeOut = false,
  onFadeOutComplete,
  testId = 'splash',
}: {
  fadeOut?: boolean;
  onFadeOutComplete?: () => void;
  testId?: string;
}) {
  const dark = prefersDark();
  const [index, setIndex] = useState(0);
  const [previous, setPrevious] = useState<number | null>(null);
  const [progress, setProgress] = useState(0);
  const [detailsShown, setDetailsShown] = useState(true);
  const [label, setLabel] = useState(SPLASH_SHAPES[0].label);
  // The morph's code stays out of the first load; until it is here a step shows its next shape at once.
  const [interpolate, setInterpolate] = useState<Interpolate | null>(null);
  useEffect(() => {
    let live = true;
    import('flubber').then(
      (m) => live && setInterpolate(() => m.interpolate),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, []);
  const completed = useRef(false);
  const onComplete = useRef(onFadeOutComplete);
  onComplete.current = onFadeOutComplete;

  // The shape cycle: hold, details out, morph with the label scramble, details in.
  useEffect(() => {
    const timers: number[] = [];
    let scramble: number | undefined;
    let frameRequest: number | undefined;
    let current = 0;
    const after = (ms: number, fn: () => void) => timers.push(window.setTimeout(fn, ms));
    const step = () => {
      after(current === 0 ? 1000 : 600, () => {
        setDetailsShown(false);
        after(DETAIL_OUT_MS, () => {
          const next = (current + 1) % SPLASH_SHAPES.length;
          const target = SPLASH_SHAPES[next].label;
          const frames = Math.ceil(SCRAMBLE_MS / SCRAMBLE_FRAME_MS);
          let frame = 0;
          window.clearInterval(scramble);
          scramble = window.setInterval(() => {
            frame += 1;
            if (frame >= frames) {
              window.clearInterval(scramble);
              setLabel(target);
            } else setLabel(scrambleFrame(target, frame / frames));
          }, SCRAMBLE_FRAME_MS);
          setPrevious(current);
          setIndex(next);
          setProgress(0);
          current = next;
          const start = performance.now();
          const tick = () => {
            const t = Math.min(1, (performance.now() - start) / MORPH_MS);
            setProgress(t);
            frameRequest = t < 1 ? window.requestAnimationFrame(tick) : undefined;
          };
          if (frameRequest !== undefined) window.cancelAnimationFrame(frameRequest);
          frameRequest = window.requestAnimationFrame(tick);
          after(MORPH_MS, () => {
            if (frameRequest !== undefined) window.cancelAnimationFrame(frameRequest);
            frameRequest = undefined;
            setPrevious(null);
            setDetailsShown(true);
            step();
          });
        });
      });
    };
    step();
    return () => {
      timers.forEach((t) => window.clearTimeout(t));
      window.clearInterval(scramble);
      if (frameRequest !== undefined) window.cancelAnimationFrame(frameRequest);
    };
  }, []);

  // The fade ends on transitionend; a timer covers pages where no transition event arrives.
  useEffect(() => {
    if (!fadeOut) return;
    const t = window.setTimeout(finish, FADE_MS + 150);
    return () => window.clearTimeout(t);
  }, [fadeOut]);

  function finish() {
    if (completed.current) return;
    completed.current = true;
    onComplete.current?.();
  }

  const textColor = dark ? 'rgba(255,255,255,0.82)' : 'rgba(0,0,0,0.72)';
  const shape = SPLASH_SHAPES[index];
  const layer: CSSProperties = {
    position: 'absolute',
    inset: 0,
    zIndex: 9999,
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
    background: dark ? '#0d1014' : '#f7f7f8',
    opacity: fadeOut ? 0 : 1,
    pointerEvents: fadeOut ? 'none' : 'auto',
    transition: 'opacity 0.4s cubic-bezier(0.4, 0, 0.2, 1)',
  };
  const step = useMemo(() => {
    if (previous === null || !interpolate) return null;
    try {
      return morphStep(SPLASH_SHAPES[previous], SPLASH_SHAPES[index], interpolate);
    } catch {
      // An engine that cannot measure paths shows the next shape at once; the splash never takes the page down.
      return null;
    }
  }, [previous, index, interpolate]);
  const drawn = step
    ? step(progress)
    : { accent: shape.accent, main: shape.main, accentColor: shape.accentColor ?? shape.color, color: shape.color };

  return (
    <div
      data-testid={testId}
      data-state={fadeOut ? 'fading' : 'loading'}
      style={layer}
      onTransitionEnd={(e) => {
        if (fadeOut && e.target === e.currentTarget && e.propertyName === 'opacity') finish();
      }}
    >
      <div className="qv-loading-mark" style={{ display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 12 }}>
        <div style={{ position: 'relative', width: 54, height: 54, display: 'flex', alignItems: 'center', justifyContent: 'center' }}>
          <svg width="48" height="48" viewBox="0 0 24 24" aria-hidden="true" style={{ opacity: shape.logo ? 0 : 1, transition: 'opacity 0.2s' }}>
            <path data-testid="splash-accent" d={drawn.accent} fill={drawn.accentColor} opacity={0.3} />
            <path data-testid="splash-main" d={drawn.main} fill={drawn.color} />
            {shape.details?.map((detail, i) => (
              <path
                key={`${index}-${i}`}
                d={detail.d}
                style={{
                  fill: detail.color,
                  opacity: detailsShown ? 1 : 0,
                  transition: `opacity ${(detailsShown ? DETAIL_IN_MS : DETAIL_OUT_MS) / 1000}s`,
                }}
              />
            ))}
          </svg>
          <div style={{ position: 'absolute', inset: 0, opacity: shape.logo ? 1 : 0, transition: 'opacity 0.2s' }}>
            <ProductLogo />
          </div>
        </div>
        <div
          style={{
            fontSize: 20,
            fontWeight: 700,
            letterSpacing: '0.02em',
            fontFamily: 'system-ui, -apple-system, "Segoe UI", Roboto, sans-serif',
            minWidth: 120,
            textAlign: 'center',
            color: shape.logo ? textColor : shape.color,
          }}
        >
          {label}
        </div>
      </div>
      <style>{`.qv-loading-mark{animation:qv-loading-in .4s cubic-bezier(0.22,1,0.36,1) both}@keyframes qv-loading-in{from{opacity:0;transform:scale(.85)}to{opacity:1;transform:scale(1)}}`}</style>
    </div>
  );
}
