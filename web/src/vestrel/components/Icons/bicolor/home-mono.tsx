import { monoDrawing } from "./mono";

export const qvBiHomeMono = monoDrawing("qvBiHomeMono", {
  main: [{ d: "M3.5 10.2 12 3.5l8.5 6.7V19a2 2 0 0 1-2 2h-13a2 2 0 0 1-2-2Z" }],
  secondary: [{ d: "M9.5 21v-5a2.5 2.5 0 0 1 5 0v5Z" }],
  behind: false,
  brand: ["#05D677", "#04B866"],
});
