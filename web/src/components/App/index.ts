export { App, default } from './App';
export { Error } from './Error';
export { ChunkErrorBoundary } from './ChunkErrorBoundary';
