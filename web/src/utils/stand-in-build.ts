// Builds whose server is the local stand-in: test builds and development builds (`scripts/run` builds in
// development mode). A shipping build is neither, so the stand-in's paths are dropped from it at build time.
export const standInBuild =
  import.meta.env.VITE_STORY === '1' || import.meta.env.MODE === 'test' || import.meta.env.MODE === 'development';

/** The same, read at call time so unit tests can stub it (unit tests themselves are not taken for such a build). */
export const servedByStandIn = (): boolean => import.meta.env.VITE_STORY === '1' || import.meta.env.MODE === 'development';
