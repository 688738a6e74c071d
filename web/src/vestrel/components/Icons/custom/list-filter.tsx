import { ListFilter } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvFilter = lucideDrawing(ListFilter, "qvFilter");
