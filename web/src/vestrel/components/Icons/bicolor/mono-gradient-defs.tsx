/** Top-left to bottom-right gradient between the page-set accent variables. */
export function MonoIconGradientDefs({ id }: { id: string }) {
  return (
    <linearGradient id={id} x1="0" y1="0" x2="1" y2="1" gradientUnits="objectBoundingBox">
      <stop offset="0" style={{ stopColor: "var(--mono-accent-from)" }} />
      <stop offset="1" style={{ stopColor: "var(--mono-accent-to)" }} />
    </linearGradient>
  );
}
