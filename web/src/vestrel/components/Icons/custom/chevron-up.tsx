import { ChevronUp } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvChrevronUp = lucideDrawing(ChevronUp, "qvChrevronUp");
