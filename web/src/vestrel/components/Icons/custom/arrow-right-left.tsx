import { ArrowRightLeft } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvArrowRightLeft = lucideDrawing(ArrowRightLeft, "qvArrowRightLeft");
