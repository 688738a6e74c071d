import { svgDrawing } from "../drawing";

export const qvRocket = svgDrawing(
  "qvRocket",
  <>
    <path d="M12 2.5c3 2.2 5 5.8 5 10.2l-1.8 3.8H8.8L7 12.7c0-4.4 2-8 5-10.2Z" /><path d="M7.3 11.5 4 14.8v3.2l4.2-1.9" /><path d="M16.7 11.5 20 14.8v3.2l-4.2-1.9" /><path d="M10.2 19.2 12 21.8l1.8-2.6" /><circle cx="12" cy="9.5" r="2" fill="#ffffff" stroke="#ffffff" strokeWidth={1} />
  </>,
  { kind: "outline", viewBox: "0 0 24 24" },
);
