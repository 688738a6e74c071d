import { Trash } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvTrash = lucideDrawing(Trash, "qvTrash");
