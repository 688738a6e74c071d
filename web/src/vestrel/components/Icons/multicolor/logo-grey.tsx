import { svgDrawing } from "../drawing";

export const qvMuLogoGrey = svgDrawing(
  "qvMuLogoGrey",
  <>
    <rect x="1" y="1" width="22" height="22" rx="6" fill="#ffffff" /><ellipse cx="12" cy="7.9" rx="3.1" ry="4.6" fill="#ABB9BC" transform="rotate(-55.0 12 12)" /><ellipse cx="12" cy="7.9" rx="3.1" ry="4.6" fill="#CAD9DC" transform="rotate(35.0 12 12)" /><ellipse cx="12" cy="7.9" rx="3.1" ry="4.6" fill="#97A8AC" transform="rotate(125.0 12 12)" /><ellipse cx="12" cy="7.9" rx="3.1" ry="4.6" fill="#D5DEE0" transform="rotate(215.0 12 12)" />
  </>,
  { kind: "glyph" },
);
