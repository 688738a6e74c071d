import { glassDrawing } from "./glass";

export const qvBiMeet = glassDrawing("qvBiMeet", {
  back: "M14 9.5 20.4 5.6A1 1 0 0 1 22 6.45v11.1a1 1 0 0 1-1.6.85L14 14.5Z",
  front: "M5 5.5h8.5a3 3 0 0 1 3 3v7a3 3 0 0 1-3 3H5a3 3 0 0 1-3-3v-7a3 3 0 0 1 3-3Z",
  grey: ["#839499", "#6B7A80"],
  accent: ["#0fc8ef", "#0891b2"],
});
