import { Pen } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvPen = lucideDrawing(Pen, "qvPen");
