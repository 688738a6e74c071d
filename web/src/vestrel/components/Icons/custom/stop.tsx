import { Square } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvStop = lucideDrawing(Square, "qvStop");
