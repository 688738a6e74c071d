import { svgDrawing } from "../drawing";

export const qvWorkspace = svgDrawing(
  "qvWorkspace",
  <>
    <rect x="3" y="2" width="18" height="20" rx="3.5" fill="#ADBABD" /><rect x="6" y="6" width="12" height="2.6" rx="1.3" fill="#ffffff" /><rect x="6" y="10.7" width="12" height="2.6" rx="1.3" fill="#ffffff" /><rect x="6" y="15.4" width="7.5" height="2.6" rx="1.3" fill="#ffffff" />
  </>,
  { kind: "glyph", viewBox: "0 0 24 24" },
);
