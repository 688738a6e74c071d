import { Pencil } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvPencil = lucideDrawing(Pencil, "qvPencil");
