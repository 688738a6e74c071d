import { ChevronRight } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvChrevronRight = lucideDrawing(ChevronRight, "qvChrevronRight");
