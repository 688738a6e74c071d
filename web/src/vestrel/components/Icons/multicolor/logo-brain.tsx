import { svgDrawing } from "../drawing";

export const qvMuLogoBrain = svgDrawing(
  "qvMuLogoBrain",
  <>
    <circle cx="5.2" cy="18.8" r="3" fill="#FCB504" /><circle cx="9.7" cy="14.3" r="3" fill="#FD3F67" /><circle cx="14.3" cy="9.7" r="3" fill="#05D6A2" /><circle cx="18.8" cy="5.2" r="3" fill="#0AC9EF" />
  </>,
  { kind: "glyph" },
);
