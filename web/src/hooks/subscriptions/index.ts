export * from "./use-subscriptions";
export { requestUnreadRecount } from "./unread-recount";
