import { ListX } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvListX = lucideDrawing(ListX, "qvListX");
