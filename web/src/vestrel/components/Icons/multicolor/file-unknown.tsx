import { svgDrawing } from "../drawing";

export const qvMuFileUnknown = svgDrawing(
  "qvMuFileUnknown",
  <>
    <path d="M6 2h8.5L20 7.5V20a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2V4a2 2 0 0 1 2-2Z" fill="#97A8AC" /><path d="M14.5 2v4a1.5 1.5 0 0 0 1.5 1.5h4Z" fill="#CAD5D8" />
  </>,
  { kind: "glyph" },
);
