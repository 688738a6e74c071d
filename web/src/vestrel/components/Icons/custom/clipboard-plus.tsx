import { ClipboardPlus } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvClipboardPlus = lucideDrawing(ClipboardPlus, "qvClipboardPlus");
