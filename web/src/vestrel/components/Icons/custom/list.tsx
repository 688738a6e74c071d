import { List } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvList = lucideDrawing(List, "qvList");
