// Mends faults in installed dependencies that their latest releases still have; runs after every install.
// Each mend names the exact text it replaces and stops the install when that text is gone (a new release:
// check whether the fault is fixed there, then drop or adjust the mend).
import { readFileSync, writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";

const root = fileURLToPath(new URL("..", import.meta.url));

// frimousse subscribes its store's readers in an effect, after they first read the store. The store publishes on
// an animation frame; one that lands between the render and the effect (a busy machine) is never seen, and the
// emoji grid stays empty until the next change. The mended reader reads the store again once it has subscribed.
const FRIMOUSSE_SUBSCRIBE = {
  "node_modules/frimousse/dist/index.js": [
    "return Kt(()=>e.subscribe(()=>{let n=t(e.get());i(a=>o(a,n)?a:n)}),[e,t,o])",
    "return Kt(()=>{let s=()=>{let n=t(e.get());i(a=>o(a,n)?a:n)},u=e.subscribe(s);return s(),u},[e,t,o])",
  ],
  "node_modules/frimousse/dist/index.cjs": [
    "return _react.useEffect.call(void 0, ()=>e.subscribe(()=>{let n=t(e.get());i(a=>o(a,n)?a:n)}),[e,t,o])",
    "return _react.useEffect.call(void 0, ()=>{let s=()=>{let n=t(e.get());i(a=>o(a,n)?a:n)},u=e.subscribe(s);return s(),u},[e,t,o])",
  ],
};

for (const [file, [from, to]] of Object.entries(FRIMOUSSE_SUBSCRIBE)) {
  const path = root + file;
  const text = readFileSync(path, "utf8");
  if (text.includes(to)) continue;
  if (!text.includes(from)) throw new Error(`patch-dependencies: ${file} no longer has the text this mend replaces`);
  writeFileSync(path, text.replace(from, to));
}
