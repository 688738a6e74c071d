declare module 'flubber' {
  /** A function from t in 0..1 to the path between the two shapes. */
  export function interpolate(from: string, to: string, options?: { maxSegmentLength?: number; string?: boolean }): (t: number) => string;
}

declare module 'svg-path-properties' {
  /** Length and points of a path, computed from its data alone. */
  export function svgPathProperties(d: string): { getTotalLength(): number; getPointAtLength(length: number): { x: number; y: number } };
}
