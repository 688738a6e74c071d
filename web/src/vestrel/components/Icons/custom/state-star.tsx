import { Star } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvStateIcon11 = lucideDrawing(Star, "qvStateIcon11", "#ffffff");
