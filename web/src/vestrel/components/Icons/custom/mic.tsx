import { Mic } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvMic = lucideDrawing(Mic, "qvMic");
