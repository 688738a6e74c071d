import { VideoOff } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvVideoOff = lucideDrawing(VideoOff, "qvVideoOff");
