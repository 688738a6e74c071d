import { ArrowDownNarrowWide } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvArrowDown = lucideDrawing(ArrowDownNarrowWide, "qvArrowDown");
