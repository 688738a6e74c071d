import { Maximize } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvMaximize = lucideDrawing(Maximize, "qvMaximize");
