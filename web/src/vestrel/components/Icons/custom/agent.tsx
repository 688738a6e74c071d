import { svgDrawing } from "../drawing";

export const qvAgent = svgDrawing(
  "qvAgent",
  <>
    <path fillRule="evenodd" d="M12 1.5a1.75 1.75 0 0 1 1 3.19V6h4a3.5 3.5 0 0 1 3.5 3.5v8A3.5 3.5 0 0 1 17 21H7a3.5 3.5 0 0 1-3.5-3.5v-8A3.5 3.5 0 0 1 7 6h4V4.69A1.75 1.75 0 0 1 12 1.5ZM9 11a1.6 1.6 0 1 0 0 3.2A1.6 1.6 0 0 0 9 11Zm6 0a1.6 1.6 0 1 0 0 3.2 1.6 1.6 0 0 0 0-3.2Zm-5 5.2a.9.9 0 0 0 0 1.8h4a.9.9 0 0 0 0-1.8Z" /><rect x="0.5" y="11" width="2" height="5" rx="1" /><rect x="21.5" y="11" width="2" height="5" rx="1" />
  </>,
  { kind: "glyph", viewBox: "0 0 24 24" },
);
