import { ScreenShare } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvScreenShare = lucideDrawing(ScreenShare, "qvScreenShare");
