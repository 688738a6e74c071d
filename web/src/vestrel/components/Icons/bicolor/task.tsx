import { glassDrawing } from "./glass";

export const qvBiTask = glassDrawing("qvBiTask", {
  back: "M4.2 4.3 12.6 2.2a2.5 2.5 0 0 1 3 1.8l2.1 8.4a2.5 2.5 0 0 1-1.8 3l-8.4 2.1a2.5 2.5 0 0 1-3-1.8L2.4 7.3a2.5 2.5 0 0 1 1.8-3Z",
  front: "M10 8h9.5A2.5 2.5 0 0 1 22 10.5V20a2.5 2.5 0 0 1-2.5 2.5H10A2.5 2.5 0 0 1 7.5 20v-9.5A2.5 2.5 0 0 1 10 8Z",
  detail: (
    <path d="m11.5 15.2 2.3 2.3 4.4-4.7" stroke="#ffffff" strokeWidth={1.6} strokeLinecap="round" strokeLinejoin="round" />
  ),
  grey: ["#839499", "#6B7A80"],
  accent: ["#FFB400", "#CC9100"],
  specific: true,
});
