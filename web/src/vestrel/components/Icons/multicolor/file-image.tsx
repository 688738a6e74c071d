import { svgDrawing } from "../drawing";

export const qvMuFileImage = svgDrawing(
  "qvMuFileImage",
  <>
    <path d="M6 2h8.5L20 7.5V20a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2V4a2 2 0 0 1 2-2Z" fill="#FF8A3D" /><path d="M14.5 2v4a1.5 1.5 0 0 0 1.5 1.5h4Z" fill="#FFC199" /><circle cx="9" cy="12" r="1.6" fill="#ffffff" /><path d="M6.5 18.5 10 14.5l2 2 2.5-3 3 5Z" fill="#ffffff" />
  </>,
  { kind: "glyph" },
);
