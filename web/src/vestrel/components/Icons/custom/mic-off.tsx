import { MicOff } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvMicOff = lucideDrawing(MicOff, "qvMicOff");
