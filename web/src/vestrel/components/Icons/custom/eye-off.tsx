import { EyeOff } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvEyeOff = lucideDrawing(EyeOff, "qvEyeOff");
