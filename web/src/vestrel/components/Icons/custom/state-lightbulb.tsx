import { Lightbulb } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvStateIcon7 = lucideDrawing(Lightbulb, "qvStateIcon7", "#ffffff");
