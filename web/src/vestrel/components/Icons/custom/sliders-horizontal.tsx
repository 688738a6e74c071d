import { SlidersHorizontal } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvDisplay = lucideDrawing(SlidersHorizontal, "qvDisplay");
