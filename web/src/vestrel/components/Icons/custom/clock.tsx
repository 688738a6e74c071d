import { Clock } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvClock = lucideDrawing(Clock, "qvClock");
