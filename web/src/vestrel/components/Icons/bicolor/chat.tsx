import { glassDrawing } from "./glass";

export const qvBiChat = glassDrawing("qvBiChat", {
  back: "M6 2.5h8a4 4 0 0 1 4 4v3.5a4 4 0 0 1-4 4H8.5L5 16.5v-2.7A4 4 0 0 1 2 10V6.5a4 4 0 0 1 4-4Z",
  front: "M11 8.5h7.5a3.5 3.5 0 0 1 3.5 3.5v3.5a3.5 3.5 0 0 1-2.5 3.35v2.65l-3.3-2.5H11a3.5 3.5 0 0 1-3.5-3.5V12A3.5 3.5 0 0 1 11 8.5Z",
  grey: ["#839499", "#6B7A80"],
  accent: ["#05D677", "#04B866"],
});
