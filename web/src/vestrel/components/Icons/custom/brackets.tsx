import { Brackets } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvBrackets = lucideDrawing(Brackets, "qvBrackets");
