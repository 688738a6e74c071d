export * from "./session";
export * from "./auth";
export * from "./spaces";
export * from "./messages";
export * from "./workspace";
export * from "./signup";
export * from "./live";
export * from "./lists";
