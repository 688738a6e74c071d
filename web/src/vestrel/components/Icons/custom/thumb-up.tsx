import { ThumbsUp } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvThumbUp = lucideDrawing(ThumbsUp, "qvThumbUp");
