import { svgDrawing } from "../drawing";

export const qvBiCard = svgDrawing(
  "qvBiCard",
  <>
    <rect x="2" y="4.5" width="20" height="15" rx="3" fill="#ccd4d6" />
    <rect x="2" y="8" width="20" height="3" fill="#B4C4C7" />
    <rect x="5" y="14.5" width="6" height="2" rx="1" fill="#e0e5e6" />
    <circle cx="17.5" cy="15.5" r="1.6" fill="#e0e5e6" />
  </>,
  { kind: "glyph" },
);
