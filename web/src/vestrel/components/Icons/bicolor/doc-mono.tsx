import { monoDrawing } from "./mono";

export const qvBiDocMono = monoDrawing("qvBiDocMono", {
  main: [{ d: "M6.5 2.5H14l5.5 5.5v11.5a2 2 0 0 1-2 2h-11a2 2 0 0 1-2-2v-15a2 2 0 0 1 2-2Z" }],
  secondary: [
    { d: "M14 2.5v4a1.5 1.5 0 0 0 1.5 1.5h4Z" },
    { d: "M8 13h8M8 17h5", line: true },
  ],
  behind: false,
  brand: ["#0fc8ef", "#0891b2"],
});
