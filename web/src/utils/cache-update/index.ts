export * from "./update-utils";
export * from "./delete-utils";
export * from "./find-utils";
