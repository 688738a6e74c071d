import { ThumbsDown } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvThumbDown = lucideDrawing(ThumbsDown, "qvThumbDown");
