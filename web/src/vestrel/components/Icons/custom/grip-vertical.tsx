import { GripVertical } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvGripVertical = lucideDrawing(GripVertical, "qvGripVertical");
