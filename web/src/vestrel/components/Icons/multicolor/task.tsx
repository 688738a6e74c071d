import { svgDrawing } from "../drawing";

export const qvMuTask = svgDrawing(
  "qvMuTask",
  <>
    <rect x="4" y="3" width="16" height="19" rx="2.5" fill="#FF8A3D" /><rect x="8" y="1.5" width="8" height="3.5" rx="1.2" fill="#FFB400" /><path d="m7 10 1.3 1.3L10.5 9M7 15.5l1.3 1.3 2.2-2.3" stroke="#ffffff" strokeWidth={1.4} fill="none" strokeLinecap="round" strokeLinejoin="round" /><path d="M12.5 10.2h4.5M12.5 15.7h4.5" stroke="#FFE2A8" strokeWidth={1.6} strokeLinecap="round" />
  </>,
  { kind: "glyph" },
);
