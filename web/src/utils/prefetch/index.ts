export * from "./prefetch";
export * from "./route-chunk";
