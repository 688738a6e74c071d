import { useEffect, useRef, useState, type CSSProperties } from 'react';

interface Shape {
  label: string;
  color: string;
  accent: string;
  main: string;
  details?: Array<{ d: string; color: string }>;
  accentColor?: string;
  logo?: boolean;
}

// 24-unit outlines after the product mark and the section icons.
export const SPLASH_SHAPES: readonly Shape[] = [
  {
    label: 'Tessarune',
    color: '#FCB504',
    accent: 'M3 3h8v8H3z',
    main: 'M13 13h8v8h-8z',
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
    main: 'M8 12h8v2H8zm0 4h8v2H8z',
    details: [{ d: 'M14 2v6h6', color: '#0AC9EF' }],
  },
  {
    label: 'Chats',
    color: '#05D6A2',
    accent: 'M4 3h16a2 2 0 0 1 2 2v11a2 2 0 0 1-2 2H9l-5 4v-4a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2z',
    main: 'M7 9h10v2H7zm0 4h6v2H7z',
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
    <svg width="54" height="54" viewBox="0 0 24 24" aria-hidden="true">
      <rect x="2" y="2" width="9" height="9" rx="2" fill="#FCB504" />
      <rect x="13" y="2" width="9" height="9" rx="2" fill="#0AC9EF" />
      <rect x="2" y="13" width="9" height="9" rx="2" fill="#05D6A2" />
      <rect x="13" y="13" width="9" height="9" rx="2" fill="#FD3F67" />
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
  const [detailsShown, setDetailsShown] = useState(true);
  const [label, setLabel] = useState(SPLASH_SHAPES[0].label);
  const completed = useRef(false);
  const onComplete = useRef(onFadeOutComplete);
  onComplete.current = onFadeOutComplete;

  // The shape cycle: hold, details out, morph with the label scramble, details in.
  useEffect(() => {
    const timers: number[] = [];
    let scramble: number | undefined;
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
          current = next;
          after(MORPH_MS, () => {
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
  const morph = `opacity ${MORPH_MS / 1000}s cubic-bezier(0.65, 0, 0.35, 1), fill ${MORPH_MS / 1000}s cubic-bezier(0.65, 0, 0.35, 1)`;
  const drawn = (s: Shape, visible: boolean, key: string) => (
    <g key={key} style={{ opacity: visible ? 1 : 0, transition: morph }}>
      <path d={s.accent} style={{ fill: s.accentColor ?? s.color, transition: morph }} opacity={0.3} />
      <path d={s.main} style={{ fill: s.color, transition: morph }} />
    </g>
  );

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
            {previous !== null && drawn(SPLASH_SHAPES[previous], false, `p${previous}`)}
            {drawn(shape, true, `c${index}`)}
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
