import { TextAlignJustify } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvLong = lucideDrawing(TextAlignJustify, "qvLong");
