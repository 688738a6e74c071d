import { ClipboardList } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvTask = lucideDrawing(ClipboardList, "qvTask");
