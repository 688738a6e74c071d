import { svgDrawing } from "../drawing";

export const qvBiFolder = svgDrawing(
  "qvBiFolder",
  <>
    <path d="M4.5 3H9l2 2.5h8.5A2.5 2.5 0 0 1 22 8v3H2V5.5A2.5 2.5 0 0 1 4.5 3Z" fill="#B4C4C7" />
    <path d="M4 8h16a2 2 0 0 1 2 2v9a2.5 2.5 0 0 1-2.5 2.5h-15A2.5 2.5 0 0 1 2 19v-9a2 2 0 0 1 2-2Z" fill="#D8E0E2" />
  </>,
  { kind: "glyph" },
);
