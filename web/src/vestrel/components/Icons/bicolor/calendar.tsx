import { glassDrawing } from "./glass";

export const qvBiCalendar = glassDrawing("qvBiCalendar", {
  back: "M5.5 3h10A3.5 3.5 0 0 1 19 6.5v9a3.5 3.5 0 0 1-3.5 3.5h-10A3.5 3.5 0 0 1 2 15.5v-9A3.5 3.5 0 0 1 5.5 3Z",
  front: "M9 7.5h10.5A2.5 2.5 0 0 1 22 10v9.5a2.5 2.5 0 0 1-2.5 2.5H9a2.5 2.5 0 0 1-2.5-2.5V10A2.5 2.5 0 0 1 9 7.5Z",
  detail: <path d="M10 12h9" stroke="#ffffff" strokeOpacity={0.8} strokeWidth={1.2} strokeLinecap="round" />,
  grey: ["#5F6E74", "#465257"],
});
