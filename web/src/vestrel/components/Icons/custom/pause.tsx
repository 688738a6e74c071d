import { Pause } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvPause = lucideDrawing(Pause, "qvPause");
