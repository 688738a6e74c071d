import { ArrowUpFromDot } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvArrowUpFromDot = lucideDrawing(ArrowUpFromDot, "qvArrowUpFromDot");
