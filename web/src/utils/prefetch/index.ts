export * from "./prefetch";
export * from "./route-chunk";
export * from "./space-states";
