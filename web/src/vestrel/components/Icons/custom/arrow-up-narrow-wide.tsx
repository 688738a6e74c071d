import { ArrowUpNarrowWide } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvArrowUp = lucideDrawing(ArrowUpNarrowWide, "qvArrowUp");
