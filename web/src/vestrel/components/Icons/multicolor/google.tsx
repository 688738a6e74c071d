import { svgDrawing } from "../drawing";

export const qvMuGoogle = svgDrawing(
  "qvMuGoogle",
  <>
    <path d="M21.6 12.2c0-.7-.1-1.4-.2-2H12v3.8h5.4a4.6 4.6 0 0 1-2 3l3.2 2.5c1.9-1.7 3-4.3 3-7.3Z" fill="#4285F4" /><path d="M12 22c2.7 0 5-.9 6.6-2.4l-3.2-2.5c-.9.6-2 1-3.4 1a6 6 0 0 1-5.6-4.1l-3.3 2.5A10 10 0 0 0 12 22Z" fill="#34A853" /><path d="M6.4 14a6 6 0 0 1 0-4L3.1 7.5a10 10 0 0 0 0 9Z" fill="#FBBC05" /><path d="M12 6c1.5 0 2.8.5 3.9 1.5l2.9-2.9A10 10 0 0 0 3.1 7.5L6.4 10A6 6 0 0 1 12 6Z" fill="#EA4335" />
  </>,
  { kind: "glyph" },
);
