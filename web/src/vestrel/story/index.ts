export { VestrelStory } from "./VestrelStory";
