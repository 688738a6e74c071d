import { monoDrawing } from "./mono";

export const qvBiTaskMono = monoDrawing("qvBiTaskMono", {
  secondary: [
    {
      d: "M5.5 3h8A2.5 2.5 0 0 1 16 5.5v8a2.5 2.5 0 0 1-2.5 2.5h-8A2.5 2.5 0 0 1 3 13.5v-8A2.5 2.5 0 0 1 5.5 3Z",
      transform: "rotate(-12 9.5 9.5)",
    },
  ],
  main: [
    { d: "M10 8h8.5a2.5 2.5 0 0 1 2.5 2.5V19a2.5 2.5 0 0 1-2.5 2.5H10A2.5 2.5 0 0 1 7.5 19v-8.5A2.5 2.5 0 0 1 10 8Z" },
    { d: "m11 14.8 2.3 2.3 4.2-4.6", line: true },
  ],
  brand: ["#FFB400", "#CC9100"],
});
