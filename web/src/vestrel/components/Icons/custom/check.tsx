import { Check } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvCheck = lucideDrawing(Check, "qvCheck");
