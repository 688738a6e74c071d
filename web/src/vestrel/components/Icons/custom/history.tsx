import { RotateCcwClock } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvHistory = lucideDrawing(RotateCcwClock, "qvHistory");
