import { svgDrawing } from "../drawing";

export const qvMuFigma = svgDrawing(
  "qvMuFigma",
  <>
    <path d="M8.5 2h3.5v6.5H8.5a3.25 3.25 0 0 1 0-6.5Z" fill="#F24E1E" /><path d="M12 2h3.5a3.25 3.25 0 0 1 0 6.5H12Z" fill="#FF7262" /><path d="M8.5 8.5H12V15H8.5a3.25 3.25 0 0 1 0-6.5Z" fill="#A259FF" /><circle cx="15.5" cy="11.75" r="3.25" fill="#1ABCFE" /><path d="M8.5 15H12v3.25A3.25 3.25 0 1 1 8.5 15Z" fill="#0ACF83" />
  </>,
  { kind: "glyph" },
);
