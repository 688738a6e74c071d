import { svgDrawing } from "../drawing";

export const qvMuLogo = svgDrawing(
  "qvMuLogo",
  <>
    <rect x="1" y="1" width="22" height="22" rx="6" fill="#ffffff" /><ellipse cx="12" cy="7.9" rx="3.1" ry="4.6" fill="#FCB504" transform="rotate(-55.0 12 12)" /><ellipse cx="12" cy="7.9" rx="3.1" ry="4.6" fill="#0AC9EF" transform="rotate(35.0 12 12)" /><ellipse cx="12" cy="7.9" rx="3.1" ry="4.6" fill="#FD3F67" transform="rotate(125.0 12 12)" /><ellipse cx="12" cy="7.9" rx="3.1" ry="4.6" fill="#05D6A2" transform="rotate(215.0 12 12)" />
  </>,
  { kind: "glyph" },
);
