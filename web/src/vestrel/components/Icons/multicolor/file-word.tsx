import { svgDrawing } from "../drawing";

export const qvMuFileWord = svgDrawing(
  "qvMuFileWord",
  <>
    <path d="M6 2h8.5L20 7.5V20a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2V4a2 2 0 0 1 2-2Z" fill="#2B7CD3" /><path d="M14.5 2v4a1.5 1.5 0 0 0 1.5 1.5h4Z" fill="#95BDE9" /><text x="12" y="18" textAnchor="middle" fontSize={7.5} fontWeight={800} fontFamily="system-ui, sans-serif" fill="#ffffff">W</text>
  </>,
  { kind: "glyph" },
);
