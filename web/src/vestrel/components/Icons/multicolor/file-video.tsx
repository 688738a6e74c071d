import { svgDrawing } from "../drawing";

export const qvMuFileVideo = svgDrawing(
  "qvMuFileVideo",
  <>
    <path d="M6 2h8.5L20 7.5V20a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2V4a2 2 0 0 1 2-2Z" fill="#3B82F6" /><path d="M14.5 2v4a1.5 1.5 0 0 0 1.5 1.5h4Z" fill="#9DC0FA" /><path d="M10 11.5v6l5-3Z" fill="#ffffff" /><path d="M6.5 10h1.5M6.5 13h1.5M6.5 16h1.5M6.5 19h1.5" stroke="#ffffff" strokeWidth={1} />
  </>,
  { kind: "glyph" },
);
