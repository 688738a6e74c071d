import { svgDrawing } from "../drawing";

export const qvMuLaptop = svgDrawing(
  "qvMuLaptop",
  <>
    <rect x="4" y="4.5" width="16" height="11" rx="1.5" fill="#0B3A42" /><rect x="5.5" y="6" width="13" height="8" rx="0.6" fill="#1D7D8E" /><path d="M2 17h20l-1.2 2.2a1.5 1.5 0 0 1-1.3.8h-15a1.5 1.5 0 0 1-1.3-.8Z" fill="#105765" /><path d="M10 17h4l-.4.8h-3.2Z" fill="#0B3A42" /><circle cx="12" cy="10" r="1.8" fill="#2FB3C8" />
  </>,
  { kind: "glyph" },
);
