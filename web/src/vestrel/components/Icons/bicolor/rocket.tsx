import { glassDrawing } from "./glass";

export const qvBiRocket = glassDrawing("qvBiRocket", {
  back: "M7.5 11 3 15.5V20l5.5-2.5ZM16.5 11l4.5 4.5V20l-5.5-2.5ZM9.5 18.5h5L12 23Z",
  front: "M12 1.5c3.3 2.4 5.5 6.2 5.5 11l-2 5h-7l-2-5c0-4.8 2.2-8.6 5.5-11Z",
  detail: <circle cx="12" cy="9.5" r="2" fill="#ffffff" fillOpacity={0.85} />,
  grey: ["#6F8086", "#56646A"],
  accent: ["#10B981", "#059669"],
  specific: true,
});
