import { svgDrawing } from "../drawing";

export const qvBiUsers = svgDrawing(
  "qvBiUsers",
  <>
    <circle cx="16" cy="7.5" r="3.5" fill="#e0e5e6" />
    <path d="M10.5 19a5.5 5.5 0 0 1 11 0v1h-11Z" fill="#e0e5e6" />
    <circle cx="9" cy="8.5" r="4" fill="#B4C4C7" />
    <path d="M2 20a7 7 0 0 1 14 0v1H2Z" fill="#ccd4d6" />
  </>,
  { kind: "glyph" },
);
