import { svgDrawing } from "../drawing";

export const qvMuGoogleCalendar = svgDrawing(
  "qvMuGoogleCalendar",
  <>
    <rect x="3" y="3" width="18" height="18" rx="2.5" fill="#ffffff" stroke="#4285F4" strokeWidth={1.5} /><path d="M3 7.5h18V5.5A2.5 2.5 0 0 0 18.5 3h-13A2.5 2.5 0 0 0 3 5.5Z" fill="#4285F4" /><path d="M17 21h1.5a2.5 2.5 0 0 0 2.5-2.5V17Z" fill="#EA4335" /><text x="12" y="17.8" textAnchor="middle" fontSize={8} fontWeight={700} fontFamily="system-ui, sans-serif" fill="#1A73E8">31</text>
  </>,
  { kind: "glyph" },
);
