import { ArrowUpDown } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvArrowUpDown = lucideDrawing(ArrowUpDown, "qvArrowUpDown");
