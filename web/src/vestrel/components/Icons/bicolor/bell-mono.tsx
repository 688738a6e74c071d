import { monoDrawing } from "./mono";

export const qvBiBellMono = monoDrawing("qvBiBellMono", {
  main: [{ d: "M6 16.5v-5.5a6 6 0 0 1 12 0v5.5l1.5 2h-15ZM12 3v2", line: false }],
  secondary: [],
  brand: ["#FFB400", "#CC9100"],
  // The clapper follows its own rule: faded main colour, current colour when accented, the page gradient with it.
  extra: (state, ids) => (
    <path
      d="M9.5 19.8h5a2.5 2.5 0 0 1-5 0Z"
      fill={state.accent ? (state.gradient ? `url(#${ids.mono})` : "currentColor") : state.main}
      opacity={state.accent ? 1 : 0.3}
    />
  ),
});
