// Blanks the alpha mark of WebM videos in place, as the story recorder does for what it records:
//   node scripts/lib/webm-without-alpha.ts FILE...
// Used for the stand-in's seeded story (stand-in/src/samples/story.webm), recorded once from Chromium.
import { readFileSync, writeFileSync } from "node:fs";
import { withoutAlphaMark } from "../../web/src/utils/webm-alpha.ts";

for (const file of process.argv.slice(2)) {
  const bytes = new Uint8Array(readFileSync(file));
  const fixed = withoutAlphaMark(bytes);
  if (fixed === bytes) {
    console.log(`${file}: no alpha mark`);
    continue;
  }
  writeFileSync(file, fixed);
  console.log(`${file}: alpha mark blanked`);
}
