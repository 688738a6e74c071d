import { Brush } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvBrush = lucideDrawing(Brush, "qvBrush");
