import { svgDrawing } from "../drawing";

export const qvStoryWhite = svgDrawing(
  "qvStoryWhite",
  <>
    <g stroke="#C9DEE2"><path d="M12 2a10 10 0 0 1 7.07 2.93M21.5 10.5a10 10 0 0 1-1.3 7.2M16.5 21a10 10 0 0 1-9 0M3.8 17.7a10 10 0 0 1-1.3-7.2M4.93 4.93A10 10 0 0 1 9 2.4" /><circle cx="12" cy="12" r="6" /><path d="M12 9.5v5M9.5 12h5" /></g>
  </>,
  { kind: "outline", viewBox: "0 0 24 24" },
);
