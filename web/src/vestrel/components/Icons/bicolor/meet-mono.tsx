import { monoDrawing } from "./mono";

export const qvBiMeetMono = monoDrawing("qvBiMeetMono", {
  main: [{ d: "M5.5 5.5h8a2.5 2.5 0 0 1 2.5 2.5v8a2.5 2.5 0 0 1-2.5 2.5h-8A2.5 2.5 0 0 1 3 16V8a2.5 2.5 0 0 1 2.5-2.5Z" }],
  secondary: [
    { d: "M16 10.2 21 7v10l-5-3.2Z" },
    { d: "M9.5 8.6a1.9 1.9 0 1 1 0 3.8 1.9 1.9 0 0 1 0-3.8ZM6.3 16.2a3.2 3.2 0 0 1 6.4 0Z" },
  ],
  behind: false,
  brand: ["#0fc8ef", "#0891b2"],
});
