import { glassDrawing } from "./glass";

export const qvBiFile = glassDrawing("qvBiFile", {
  back: "M4.5 3H9l2 2.5h6.5A2.5 2.5 0 0 1 20 8v6a2.5 2.5 0 0 1-2.5 2.5h-13A2.5 2.5 0 0 1 2 14V5.5A2.5 2.5 0 0 1 4.5 3Z",
  front: "M4 9h16a2 2 0 0 1 2 2v8.5a2.5 2.5 0 0 1-2.5 2.5h-15A2.5 2.5 0 0 1 2 19.5V11a2 2 0 0 1 2-2Z",
  grey: ["#839499", "#6B7A80"],
  accent: ["#FF4570", "#E63946"],
  specific: true,
});
