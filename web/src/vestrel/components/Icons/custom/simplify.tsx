import { BookCheck } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvSimplify = lucideDrawing(BookCheck, "qvSimplify");
