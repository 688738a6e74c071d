import { ChevronDown } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvChrevronDown = lucideDrawing(ChevronDown, "qvChrevronDown");
