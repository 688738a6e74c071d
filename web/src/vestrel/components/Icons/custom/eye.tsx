import { Eye } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvEye = lucideDrawing(Eye, "qvEye");
