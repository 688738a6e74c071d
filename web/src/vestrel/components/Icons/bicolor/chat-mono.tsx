import { monoDrawing } from "./mono";

export const qvBiChatMono = monoDrawing("qvBiChatMono", {
  secondary: [{ d: "M10.5 2.5h8a3 3 0 0 1 3 3v4.5a3 3 0 0 1-3 3h-.5v2.5l-3-2.5h-4.5a3 3 0 0 1-3-3V5.5a3 3 0 0 1 3-3Z" }],
  main: [{ d: "M5.5 8.5h7.5a3 3 0 0 1 3 3V16a3 3 0 0 1-3 3H9l-3.5 2.5V19a3 3 0 0 1-3-3v-4.5a3 3 0 0 1 3-3Z" }],
  brand: ["#05D677", "#04B866"],
});
