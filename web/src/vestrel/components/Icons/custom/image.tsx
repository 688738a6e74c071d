import { Image } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvImage = lucideDrawing(Image, "qvImage");
