import { svgDrawing } from "../drawing";

export const qvMuPlus = svgDrawing(
  "qvMuPlus",
  <>
    <rect x="10.5" y="2" width="3" height="10" rx="1.5" fill="#FCB504" /><rect x="12" y="10.5" width="10" height="3" rx="1.5" fill="#0AC9EF" /><rect x="10.5" y="12" width="3" height="10" rx="1.5" fill="#FD3F67" /><rect x="2" y="10.5" width="10" height="3" rx="1.5" fill="#05D6A2" />
  </>,
  { kind: "glyph" },
);
