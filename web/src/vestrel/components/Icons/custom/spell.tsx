import { SpellCheck } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvSpell = lucideDrawing(SpellCheck, "qvSpell");
