import { ListCheck } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvListCheck = lucideDrawing(ListCheck, "qvListCheck");
