import { X } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvClose = lucideDrawing(X, "qvClose");
