import { Sparkles } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvImprove = lucideDrawing(Sparkles, "qvImprove");
