import { svgDrawing } from "../drawing";

export const qvMuLogoPersonal = svgDrawing(
  "qvMuLogoPersonal",
  <>
    <rect x="1" y="1" width="22" height="22" rx="6" fill="#ffffff" /><ellipse cx="12" cy="7.4" rx="2.2" ry="3.8" fill="#FCB504" transform="rotate(-55.0 12 12)" /><ellipse cx="12" cy="7.4" rx="2.2" ry="3.8" fill="#FF8A3D" transform="rotate(-10.0 12 12)" /><ellipse cx="12" cy="7.4" rx="2.2" ry="3.8" fill="#0AC9EF" transform="rotate(35.0 12 12)" /><ellipse cx="12" cy="7.4" rx="2.2" ry="3.8" fill="#3B82F6" transform="rotate(80.0 12 12)" /><ellipse cx="12" cy="7.4" rx="2.2" ry="3.8" fill="#FD3F67" transform="rotate(125.0 12 12)" /><ellipse cx="12" cy="7.4" rx="2.2" ry="3.8" fill="#C26EDC" transform="rotate(170.0 12 12)" /><ellipse cx="12" cy="7.4" rx="2.2" ry="3.8" fill="#05D6A2" transform="rotate(215.0 12 12)" /><ellipse cx="12" cy="7.4" rx="2.2" ry="3.8" fill="#0F9D58" transform="rotate(260.0 12 12)" />
  </>,
  { kind: "glyph" },
);
