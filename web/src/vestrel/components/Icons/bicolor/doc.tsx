import { glassDrawing } from "./glass";

export const qvBiDoc = glassDrawing("qvBiDoc", {
  back: "M5 2h8a3 3 0 0 1 3 3v11a3 3 0 0 1-3 3H5a3 3 0 0 1-3-3V5a3 3 0 0 1 3-3Z",
  front: "M10 6h6.5l4.5 4.5V19a3 3 0 0 1-3 3h-8a3 3 0 0 1-3-3V9a3 3 0 0 1 3-3Z",
  detail: <path d="M10.5 14h6M10.5 17.5h4" stroke="#ffffff" strokeOpacity={0.85} strokeWidth={1.2} strokeLinecap="round" />,
  grey: ["#839499", "#6B7A80"],
  accent: ["#0fc8ef", "#0891b2"],
  specific: true,
});
