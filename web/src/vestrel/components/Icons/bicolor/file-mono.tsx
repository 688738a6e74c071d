import { monoDrawing } from "./mono";

export const qvBiFileMono = monoDrawing("qvBiFileMono", {
  secondary: [{ d: "M3 10V5.5a2 2 0 0 1 2-2h4.2l2 2.5H19a2 2 0 0 1 2 2V10Z" }],
  main: [{ d: "M3 9.5h18V18a2.5 2.5 0 0 1-2.5 2.5h-13A2.5 2.5 0 0 1 3 18Z" }],
  brand: ["#FF4570", "#E63946"],
});
