import { CopyPlus } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvCopyPlus = lucideDrawing(CopyPlus, "qvCopyPlus");
