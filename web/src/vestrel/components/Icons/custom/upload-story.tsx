import { svgDrawing } from "../drawing";

export const qvUploadStory = svgDrawing(
  "qvUploadStory",
  <>
    <path d="M12 20V5M5.5 11.5 12 5l6.5 6.5" stroke="#ffffff" />
  </>,
  { kind: "outline", viewBox: "0 0 24 24" },
);
