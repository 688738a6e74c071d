import { TextAlignJustify } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvLayoutList = lucideDrawing(TextAlignJustify, "qvLayoutList");
