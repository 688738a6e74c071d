// Builds whose server is the local stand-in: test builds and development builds (`scripts/run` builds in
// development mode). A shipping build is neither, so the stand-in's paths are dropped from it at build time.
export const standInBuild =
  import.meta.env.VITE_STORY === '1' || import.meta.env.MODE === 'test' || import.meta.env.MODE === 'development';
