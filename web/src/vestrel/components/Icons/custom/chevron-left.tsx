import { ChevronLeft } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvChrevronLeft = lucideDrawing(ChevronLeft, "qvChrevronLeft");
