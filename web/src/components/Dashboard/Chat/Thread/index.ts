export { default as ThreadView } from './ThreadView';
export { default as InlineThreadView } from './InlineThreadView';
